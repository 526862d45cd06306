# AddressSanitizer and UndefinedBehaviorSanitizer for the test build.
if(GAME_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables only: sanitizer reports keep their files and lines, while forty test programs
  # that each link the whole game no longer carry forty copies of full debug info.
  add_compile_options(-g1)
endif()

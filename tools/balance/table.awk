# Turns the "balance|" lines of the balance fights into one markdown table per chapter.
BEGIN { FS = "|" }
$1 != "balance" { next }
$2 ~ /nightmare line-up$/ { printf "Nightmare stages with: %s.\n\n| stage | kind | wins | band | mean length | note |\n|---|---|---|---|---|---|\n", $3; next }
$2 ~ /line-up$/ { printf "\n### %s: %s\n\n", toupper(substr($2, 1, 1)) substr($2, 2), $3; next }
$2 ~ /run time$/ { printf "\nRun time: %s.\n", $3; next }
{ printf "| %s | %s | %s | %s | %s | %s |\n", $4, $3, $5, $6, $8, ($7 == "ok" ? "" : "out of band") }

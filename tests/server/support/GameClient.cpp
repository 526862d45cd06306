// Envelope building with OpenSSL, transport with libcurl.
#include "tests/server/support/GameClient.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <unistd.h>

namespace gstest {

// Builds signed envelopes, sends them as base64 in the path of a loopback HTTP request and decodes
// the base64 JSON replies. send chains these steps, and login runs three sends in a row. The
// Device carries the state between calls: envelope raises its counter and reads its token and uid,
// which login fills in. post hands back any HTTP status, while send throws on anything but 200.
std::string md5HexOf(const std::string& text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), out, &n, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) {
    s.push_back(hex[out[i] >> 4]);
    s.push_back(hex[out[i] & 15]);
  }
  return s;
}

std::string base64Of(const std::string& bytes) {
  // Four characters for every three bytes begun, plus one for the NUL that EVP_EncodeBlock
  // appends: 4 bytes need 8 + 1, and the resize below drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> unbase64(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3 + 1, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t pad = 0;
  // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off here: "Zg==" yields
  // 3, less 2 for the padding, leaving the single byte "f".
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

// The process id separates test programs running at once, and the counter separates calls within
// one process even if the clock has not moved between them.
std::string freshMac() {
  static std::atomic<int> counter{0};
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return "test-device-" + std::to_string(getpid()) + "-" + std::to_string(now) + "-" +
         std::to_string(counter++);
}

std::int64_t GameClient::serverNow() const {
  auto s = std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
  return s + clockOffset_;
}

nlohmann::json GameClient::envelope(Device& d, int command, nlohmann::json params, SendOptions opt) {
  // A bare {} argument, as login passes, arrives as JSON null and becomes an object before keys
  // are added.
  if (params.is_null()) params = nlohmann::json::object();
  params["Server"] = 1;
  if (!params.contains("Mac")) params["Mac"] = d.mac;
  // An explicit seq leaves the device's counter alone; otherwise it is raised first, so a new
  // device starts at 1.
  if (!opt.withoutSeq) params["Seq"] = opt.seq ? *opt.seq : ++d.seq;
  std::int64_t t = opt.t ? *opt.t : serverNow();
  nlohmann::json u = opt.user ? *opt.user : (d.uid ? nlohmann::json(*d.uid) : nlohmann::json("-1"));
  // The signature takes the user without JSON quotes, so the number 10001 and the string "10001"
  // sign alike. For command 42 at 1700000123 the signed text is "10001|42|1700000123|" followed by
  // the key; p and tk are not covered by it.
  std::string uText = u.is_string() ? u.get<std::string>() : u.dump();
  std::string key = opt.key ? *opt.key : kDefaultKey;
  return {{"c", command},
          {"p", params},
          {"t", t},
          {"u", u},
          {"m", 1},
          {"v", "1.0"},
          {"tk", opt.token ? *opt.token : d.token},
          {"Server", 1},
          {"s", md5HexOf(uText + "|" + std::to_string(command) + "|" + std::to_string(t) + "|" + key)}};
}

std::string GameClient::envelopeTextOf(const nlohmann::json& envelope) const {
  return base64Of(envelope.dump());
}

std::string GameClient::envelopeText(Device& d, int command, nlohmann::json params, SendOptions opt) {
  return envelopeTextOf(envelope(d, command, std::move(params), std::move(opt)));
}

namespace {
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  // libcurl treats any other count than the one it handed over as a write error and aborts the
  // transfer.
  return size * count;
}
}  // namespace

HttpReply GameClient::post(const std::string& path, const char* method) const {
  CURL* curl = curl_easy_init();
  if (!curl) throw std::runtime_error("curl_easy_init failed");
  HttpReply reply;
  std::string url = "http://127.0.0.1:" + std::to_string(port_) + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  if (std::string(method) == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
  }
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  // Thrown only after the cleanup, so a failed transfer does not leak the handle.
  if (rc != CURLE_OK) throw std::runtime_error(std::string("HTTP failed: ") + curl_easy_strerror(rc));
  if (auto text = unbase64(reply.body)) {
    // Parsing without exceptions gives a discarded value for bad JSON; reply.json then stays empty
    // and the raw body is still there for the caller.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_discarded()) reply.json = std::move(j);
  }
  return reply;
}

nlohmann::json GameClient::send(Device& d, int command, nlohmann::json params, SendOptions opt) {
  HttpReply r = postEnvelope(envelopeText(d, command, std::move(params), std::move(opt)));
  if (r.status != 200) throw std::runtime_error("status " + std::to_string(r.status));
  return r.json ? *r.json : nlohmann::json::object();
}

nlohmann::json GameClient::login(Device& d) {
  // Cleared first so that the three envelopes go out with user "-1" and an empty token, even when
  // the device was logged in before.
  d.uid.reset();
  d.token.clear();
  send(d, 1, {});
  send(d, 2, {});
  nlohmann::json reply = send(d, 3, {{"ty", 1}, {"dev", "test"}, {"chan", 1}});
  if (!reply.contains("Tk")) throw std::runtime_error("game login failed: " + reply.dump());
  d.token = reply["Tk"].get<std::string>();
  d.uid = reply["User"]["UId"].get<std::int64_t>();
  return reply;
}

}  // namespace gstest

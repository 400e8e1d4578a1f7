/*
 * Turns one GET or POST into one blocking libcurl transfer. Get and Post both go through Send,
 * which builds a new handle, header list and answer for each call, so that calls share only the
 * base address and libcurl's one-time start. A status such as 404 or 500 comes back as an ordinary
 * answer for the caller to judge; OnlineError is for a transfer that failed.
 */
#include "online/BoardConnection.h"

#include <curl/curl.h>

#include <memory>

#include "online/OnlineError.h"

namespace online {

namespace {

constexpr long CONNECT_SECONDS = 5;
// Includes the time spent connecting: the 5 seconds above are part of these 30, not added to them.
constexpr long TOTAL_SECONDS = 30;
constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;

void StartCurl() {
    // The static runs the global start once, even when threads race here, and remembers a failure:
    // later calls throw too.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!started) {
        throw OnlineError("libcurl cannot start");
    }
}

size_t TakeAnswer(char* bytes, size_t size, size_t count, void* into) {
    auto* answer = static_cast<std::string*>(into);
    const size_t length = size * count;
    // The body arrives in pieces, so the cap holds for their sum: 60000 bytes held and 6000 more
    // make 66000, above 65536, and the request fails rather than giving a cut answer.
    if (answer->size() + length > MAX_ANSWER_BYTES) {
        return 0;  // libcurl stops with a write error
    }
    answer->append(bytes, length);
    return length;
}

}  // namespace

BoardConnection::BoardConnection(std::string boardUrl) : BoardUrl(std::move(boardUrl)) {
    // Request paths begin with a slash, so the base must not end in one.
    while (!BoardUrl.empty() && BoardUrl.back() == '/') {
        BoardUrl.pop_back();
    }
}

HttpAnswer BoardConnection::Get(const std::string& path) const { return Send(path, nullptr, "", {}); }

HttpAnswer BoardConnection::Post(const std::string& path, const std::string& body,
                                 const std::string& contentType,
                                 const std::vector<std::pair<std::string, std::string>>& headers) const {
    return Send(path, &body, contentType, headers);
}

HttpAnswer BoardConnection::Send(const std::string& path, const std::string* body,
                                 const std::string& contentType,
                                 const std::vector<std::pair<std::string, std::string>>& headers) const {
    StartCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        throw OnlineError("libcurl cannot make a request");
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    if (body != nullptr) {
        list = curl_slist_append(list, ("Content-Type: " + contentType).c_str());
    }
    // libcurl keeps only a pointer to the list, which therefore has to live until the transfer is
    // over.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(list, curl_slist_free_all);
    HttpAnswer answer;
    const std::string url = BoardUrl + path;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Requests may run beside other threads, where libcurl's use of signals for timeouts would be
    // unsafe.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, CONNECT_SECONDS);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, TOTAL_SECONDS);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, TakeAnswer);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());
    // The pointer decides, not the length: an empty body is still a POST. The explicit size lets
    // bytes with zeros in them through whole, and libcurl reads them from the caller's string
    // without a copy.
    if (body != nullptr) {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        throw OnlineError(url + ": " + curl_easy_strerror(result));
    }
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    curl_header* retryAfter = nullptr;
    // Index 0 is the first header of that name, and -1 means the last response. The value belongs
    // to the handle, so it is copied before the handle goes.
    if (curl_easy_header(curl.get(), "Retry-After", 0, CURLH_HEADER, -1, &retryAfter) == CURLHE_OK) {
        answer.retryAfter = retryAfter->value;
    }
    return answer;
}

}  // namespace online

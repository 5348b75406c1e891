// Whole-document reading through a handler that keeps the path of the value being read for
// messages and stops at a level too deep; a failed parse looks for the first such level in the text.
#include "engine/scene/JsonDocument.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

using nlohmann::json;

namespace {

std::string LineColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Offset of the bracket that opens a level deeper than the limit, or npos. Brackets inside
// strings do not count; a malformed text is left to the parser.
size_t TooDeep(const std::string& text) {
    int depth = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* p = begin; p < end; ++p) {
        char c = *p;
        if (c == '"') {
            // Jump to the closing quote: one that an odd run of backslashes does not escape.
            for (;;) {
                p = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
                if (!p) return std::string::npos;
                const char* q = p;
                while (q > begin && q[-1] == '\\') --q;
                if ((p - q) % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > JsonDocument::kMaxDepth) return static_cast<size_t>(p - begin);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// Builds the document as the library's own handler does and remembers where it is.
class Reader final : public nlohmann::json_sax<json> {
public:
    explicit Reader(json& out) : dom_(out, /*allow_exceptions=*/false) {}

    bool null() override { return Value(dom_.null()); }
    bool boolean(bool v) override { return Value(dom_.boolean(v)); }
    bool number_integer(number_integer_t v) override { return Value(dom_.number_integer(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(dom_.number_unsigned(v)); }
    bool number_float(number_float_t v, const string_t& s) override { return Value(dom_.number_float(v, s)); }
    bool string(string_t& v) override { return Value(dom_.string(v)); }
    bool binary(binary_t& v) override { return Value(dom_.binary(v)); }
    bool start_object(std::size_t n) override {
        frames_.push_back({false, 0, {}});
        return !Deep() && dom_.start_object(n);
    }
    bool key(string_t& k) override {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() override {
        frames_.pop_back();
        return Value(dom_.end_object());
    }
    bool start_array(std::size_t n) override {
        frames_.push_back({true, 0, {}});
        return !Deep() && dom_.start_array(n);
    }
    bool end_array() override {
        frames_.pop_back();
        return Value(dom_.end_array());
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        failed = true;
        errorByte = position;
        errorToken = token;
        errorId = e.id;
        errorText = e.what();
        return false;
    }

    // Where the value being read sits, e.g. objects[2].position[0]; empty at the top.
    std::string Path() const {
        std::string path;
        for (const Frame& f : frames_) {
            if (f.array)
                path += "[" + std::to_string(f.index) + "]";
            else if (!f.key.empty())
                path += (path.empty() ? "" : ".") + f.key;
        }
        return path;
    }

    bool failed = false;
    bool tooDeep = false;  // stopped at a level deeper than the limit
    size_t errorByte = 0;
    std::string errorToken, errorText;
    int errorId = 0;

private:
    struct Frame {
        bool array;
        size_t index;     // arrays: the element being read
        std::string key;  // objects: the member being read
    };
    bool Deep() {
        if (frames_.size() <= static_cast<size_t>(JsonDocument::kMaxDepth)) return false;
        failed = tooDeep = true;
        return true;
    }
    // A value ended: the next one in an array has the next index.
    bool Value(bool ok) {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return ok;
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Frame> frames_;
};

}  // namespace

std::optional<std::string> JsonDocument::ReadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        error = path + ": is a directory, not a file";
        return std::nullopt;
    }
    if (!std::filesystem::exists(status)) {
        error = path + ": no such file";
        return std::nullopt;
    }
    // A pipe or a device may never end (or block the opening): only a file's bytes are read.
    if (!std::filesystem::is_regular_file(status)) {
        error = path + ": is not a regular file";
        return std::nullopt;
    }
    const std::string tooLarge = path + ": is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    std::error_code sizeError;
    auto size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > kMaxBytes) {
        error = tooLarge;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // Straight into one string of the file's size: a scene is megabytes.
    std::string text;
    if (!sizeError) text.reserve(size);
    char buffer[1 << 16];
    for (std::streamsize n; in && (n = in.rdbuf()->sgetn(buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read stops at the limit all the same.
        if (text.size() > kMaxBytes) {
            error = tooLarge;
            return std::nullopt;
        }
    }
    if (!in || in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return text;
}

std::optional<json> JsonDocument::Parse(const std::string& text, const std::string& file,
                                        std::string& error) {
    json doc;
    Reader reader(doc);
    json::sax_parse(text, &reader);
    if (!reader.failed) return doc;
    // Too deep anywhere is reported before a syntax error anywhere: the text is scanned for it.
    if (size_t at = TooDeep(text); at != std::string::npos || reader.tooDeep) {
        if (at == std::string::npos) at = 0;
        error = file + ": " + LineColumn(text, at) + ": nested deeper than " + std::to_string(kMaxDepth) +
                " levels";
        return std::nullopt;
    }
    // The library reports the offset just past what it read; a syntax error points at its last
    // character, a number that does not fit at its first.
    std::string where = LineColumn(text, reader.errorByte > 0 ? reader.errorByte - 1 : 0);
    if (reader.errorId == 406) {  // number overflow
        where = LineColumn(text, reader.errorByte - std::min(reader.errorByte, reader.errorToken.size()));
        std::string path = reader.Path();
        error = file + ": " + where + (path.empty() ? "" : ", at " + path) + ": the number " +
                reader.errorToken + " is outside the range of a double";
    } else {
        error = file + ": syntax error at " + where + ": " + reader.errorText;
    }
    return std::nullopt;
}

std::optional<json> JsonDocument::Load(const std::string& path, std::string& error) {
    std::optional<std::string> text = ReadFile(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}

bool JsonDocument::FitsInt(const json& j) {
    if (j.is_number_unsigned()) return j.get<json::number_unsigned_t>() <= static_cast<unsigned>(INT_MAX);
    if (!j.is_number_integer()) return false;
    auto v = j.get<json::number_integer_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

bool JsonDocument::FitsFloat(const json& j) { return j.is_number() && std::fabs(j.get<double>()) <= FLT_MAX; }

std::string JsonDocument::Quote(const json& j) {
    constexpr size_t kLongest = 80;
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return s.size() <= kLongest ? s : s.substr(0, kLongest - 3) + "...";
}

}  // namespace engine

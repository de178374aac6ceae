/*
 * Turns plist XML into a tree of PlistValue nodes and answers typed lookups on that tree.
 * parsePlist runs a recursive-descent parser over a view of the text: parseDocument checks the
 * outer elements, then parseValue and the two body parsers call each other for nested containers.
 * They all share one cursor, pos_, and one error slot that keeps the earliest failure, so a step
 * that returns false must be passed straight up. The tree reaches the caller only when the whole
 * document parsed, and it holds its own strings, so the source text can be dropped afterwards.
 */
#include "engine/resources/Plist.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "engine/core/Utf8.h"
#include "engine/resources/FileUtils.h"

namespace engine {

// Takes the name without '&' and ';'. For "#x41" the digits become "41" in base 16, giving 65 and
// appending 'A'. On false, out is left as it was.
bool appendXmlReference(std::string_view name, std::string& out) {
  if (name == "amp") out += '&';
  else if (name == "lt") out += '<';
  else if (name == "gt") out += '>';
  else if (name == "quot") out += '"';
  else if (name == "apos") out += '\'';
  else if (name.size() >= 2 && name[0] == '#') {
    std::string_view digits = name.substr(1);
    int base = 10;
    // digits has at least one character here because name.size() >= 2 was checked. After an 'x' is
    // removed it can be empty, as with "#x", which the test below rejects.
    if (digits[0] == 'x' || digits[0] == 'X') {
      base = 16;
      digits = digits.substr(1);
    }
    uint32_t cp = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), cp, base);
    // The end-pointer check refuses trailing characters such as "#12z". Zero, the surrogate range
    // D800 to DFFF and anything above 10FFFF are refused too, so appendUtf8 gets only Unicode
    // scalar values.
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || cp == 0 || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    appendUtf8(out, static_cast<char32_t>(cp));
  } else {
    return false;
  }
  return true;
}

// ---- value --------------------------------------------------------------------------------------

PlistValue PlistValue::makeDict() {
  PlistValue v;
  v.type_ = Type::Dict;
  return v;
}
PlistValue PlistValue::makeArray(std::vector<PlistValue> items) {
  PlistValue v;
  v.type_ = Type::Array;
  // keys_ stays empty for an array, so size() gives 0 and callers must go through items().
  v.values_ = std::move(items);
  return v;
}
PlistValue PlistValue::makeString(std::string s) {
  PlistValue v;
  v.type_ = Type::String;
  v.str_ = std::move(s);
  return v;
}
PlistValue PlistValue::makeInteger(int64_t i) {
  PlistValue v;
  v.type_ = Type::Integer;
  v.int_ = i;
  return v;
}
PlistValue PlistValue::makeReal(double d) {
  PlistValue v;
  v.type_ = Type::Real;
  v.real_ = d;
  return v;
}
PlistValue PlistValue::makeBool(bool b) {
  PlistValue v;
  v.type_ = Type::Bool;
  v.bool_ = b;
  return v;
}

std::optional<std::string> PlistValue::asString() const {
  if (type_ != Type::String) return std::nullopt;
  return str_;
}

// Both limits lie inside the int64_t range, whose upper end is about 9.223e18, so the cast is
// always defined. NaN and infinity are turned away by isfinite before any range test.
std::optional<int64_t> PlistValue::asInteger() const {
  if (type_ == Type::Integer) return int_;
  // A generator that writes "100.0" for a count still means 100; 2.5 means nothing sensible.
  if (type_ == Type::Real && std::isfinite(real_) && std::trunc(real_) == real_ &&
      real_ >= -9.2e18 && real_ <= 9.2e18)
    return static_cast<int64_t>(real_);
  return std::nullopt;
}

std::optional<double> PlistValue::asReal() const {
  if (type_ == Type::Real) return real_;
  // Integers beyond 2^53 in magnitude may be rounded, since a double cannot hold each of them
  // exactly.
  if (type_ == Type::Integer) return static_cast<double>(int_);
  return std::nullopt;
}

std::optional<bool> PlistValue::asBool() const {
  if (type_ == Type::Bool) return bool_;
  return std::nullopt;
}

// A linear scan that relies on keys_[i] and values_[i] describing the same entry. The pointer
// refers into values_, so adding an entry with set() can invalidate it.
const PlistValue* PlistValue::find(std::string_view key) const {
  if (type_ != Type::Dict) return nullptr;
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return &values_[i];
  return nullptr;
}

void PlistValue::set(const std::string& key, PlistValue value) {
  if (type_ == Type::Null) type_ = Type::Dict;
  // A scalar or array is left unchanged, without any signal to the caller.
  if (type_ != Type::Dict) return;
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) {
      // Replacing in place keeps the entry's position, so iteration by keyAt and valueAt still
      // follows the original order.
      values_[i] = std::move(value);
      return;
    }
  keys_.push_back(key);
  values_.push_back(std::move(value));
}

std::string PlistValue::getString(std::string_view key, const std::string& def) const {
  const PlistValue* v = find(key);
  // Numbers and booleans are not converted to text; they give the default.
  return v && v->isString() ? v->str_ : def;
}

int64_t PlistValue::getInteger(std::string_view key, int64_t def) const {
  const PlistValue* v = find(key);
  if (!v) return def;
  // A real with a fraction, such as 2.5, also gives the default, because asInteger returns empty
  // for it.
  return v->asInteger().value_or(def);
}

int PlistValue::getInt(std::string_view key, int def) const {
  // Widening to 64 bits lets the range be tested before narrowing: 3000000000 comes back as
  // 2147483647 instead of wrapping. The default is already an int, so it passes through unchanged.
  int64_t v = getInteger(key, def);
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

double PlistValue::getReal(std::string_view key, double def) const {
  const PlistValue* v = find(key);
  if (!v) return def;
  return v->asReal().value_or(def);
}

float PlistValue::getFloat(std::string_view key, float def) const {
  const PlistValue* v = find(key);
  if (!v) return def;
  std::optional<double> d = v->asReal();
  if (!d) return def;
  // Out-of-range doubles would be undefined as float; clamp them.
  if (*d > 3.4e38) return 3.4e38f;
  // NaN fails both comparisons and reaches the cast, where it stays NaN.
  if (*d < -3.4e38) return -3.4e38f;
  return static_cast<float>(*d);
}

bool PlistValue::getBool(std::string_view key, bool def) const {
  const PlistValue* v = find(key);
  if (!v) return def;
  return v->asBool().value_or(def);
}

const PlistValue* PlistValue::getDict(std::string_view key) const {
  const PlistValue* v = find(key);
  return v && v->isDict() ? v : nullptr;
}

const PlistValue* PlistValue::getArray(std::string_view key) const {
  const PlistValue* v = find(key);
  return v && v->isArray() ? v : nullptr;
}

// ---- parser -------------------------------------------------------------------------------------

class PlistParser {
 public:
  // Only a view is kept, so the text must outlive the parser. pos_ and err_ are not reset between
  // runs, so each instance is good for one run.
  explicit PlistParser(std::string_view text) : s_(text) {}

  std::optional<PlistValue> run(std::string* error) {
    PlistValue root;
    if (parseDocument(root)) return root;
    // The line number is worked out here, on failure only, so successful parses do not pay for
    // counting newlines. On success the error string is not touched.
    if (error) *error = "line " + std::to_string(lineAt(errAt_)) + ": " + err_;
    return std::nullopt;
  }

 private:
  struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    bool hasAttributes = false;
    // Offset of the '<', kept so that errors found after the tag was read still point at its line.
    size_t at = 0;
  };

  std::string_view s_;
  size_t pos_ = 0;
  std::string err_;
  size_t errAt_ = 0;

  // Returns false so that callers can write "return fail(...)". Only the first message is stored,
  // which keeps the innermost cause if an outer level also reports.
  bool fail(size_t at, std::string msg) {
    if (err_.empty()) {
      err_ = std::move(msg);
      errAt_ = at;
    }
    return false;
  }

  int lineAt(size_t at) const {
    int line = 1;
    for (size_t i = 0; i < at && i < s_.size(); ++i)
      if (s_[i] == '\n') ++line;
    return line;
  }

  bool atEnd() const { return pos_ >= s_.size(); }
  // substr throws when its start is past the end, so pos_ must never exceed s_.size(). Code that
  // advances the cursor has to check the text length or match the characters first.
  bool lookingAt(std::string_view what) const { return s_.substr(pos_).starts_with(what); }
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
  }

  void skipSpace() {
    while (!atEnd() && isSpace(s_[pos_])) ++pos_;
  }

  // Skips up to and including `terminator`; false when the text ends first.
  bool skipPast(std::string_view terminator) {
    // The cursor stays put when nothing is found.
    size_t found = s_.find(terminator, pos_);
    if (found == std::string_view::npos) return false;
    pos_ = found + terminator.size();
    return true;
  }

  // Whitespace and comments; in the prolog also the XML declaration and a DOCTYPE.
  bool skipMisc(bool prolog) {
    // Loops because blanks, comments and declarations may follow each other in any mix. Returning
    // true only means nothing more can be skipped; the cursor may be at the end of the text.
    for (;;) {
      skipSpace();
      size_t at = pos_;
      if (lookingAt("<!--")) {
        // Stepping over the opener first stops its own dashes from counting as part of the
        // terminator, as they would in "<!-->".
        pos_ += 4;
        if (!skipPast("-->")) return fail(at, "unterminated comment");
      } else if (prolog && lookingAt("<?")) {
        if (!skipPast("?>")) return fail(at, "unterminated <?...?> declaration");
      } else if (prolog && lookingAt("<!DOCTYPE")) {
        // A DOCTYPE may carry an internal subset in brackets; skip to the '>' outside them.
        int brackets = 0;
        // Entities declared inside the brackets are skipped, not recorded, so a later reference to
        // one fails as an unknown entity.
        pos_ += 9;
        for (;;) {
          if (atEnd()) return fail(at, "unterminated <!DOCTYPE");
          char c = s_[pos_++];
          if (c == '[') ++brackets;
          else if (c == ']' && brackets > 0) --brackets;
          else if (c == '>' && brackets == 0) break;
        }
      } else {
        return true;
      }
    }
  }

  static std::string describe(const Tag& t) {
    if (t.closing) return "</" + t.name + ">";
    return "<" + t.name + (t.selfClosing ? "/>" : ">");
  }

  // Reads one element tag starting at '<'.
  bool readTag(Tag& tag) {
    // Clears flags left from an earlier use of the same Tag.
    tag = Tag();
    tag.at = pos_;
    if (atEnd()) return fail(pos_, "unexpected end of file");
    if (s_[pos_] != '<') return fail(pos_, "unexpected text where an element was expected");
    ++pos_;
    if (!atEnd() && s_[pos_] == '/') {
      tag.closing = true;
      ++pos_;
    }
    // Comments are consumed by skipMisc before a tag is read, but not inside text. A comment or
    // CDATA section within <string> therefore ends up here and fails.
    if (!atEnd() && (s_[pos_] == '!' || s_[pos_] == '?'))
      return fail(tag.at, "unsupported markup (CDATA, declaration or processing instruction)");
    size_t nameStart = pos_;
    while (!atEnd() && isNameChar(s_[pos_])) ++pos_;
    if (pos_ == nameStart) return fail(tag.at, "element name expected after '<'");
    tag.name = std::string(s_.substr(nameStart, pos_ - nameStart));
    for (;;) {
      skipSpace();
      if (atEnd()) return fail(tag.at, "unterminated tag <" + tag.name);
      char c = s_[pos_];
      if (c == '>') {
        ++pos_;
        return true;
      }
      if (c == '/' && !tag.closing) {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '>') {
          pos_ += 2;
          tag.selfClosing = true;
          return true;
        }
        return fail(pos_, "'>' expected after '/' in <" + tag.name);
      }
      // A closing tag may hold blanks after its name but no attributes.
      if (tag.closing || !isNameChar(c)) return fail(pos_, "malformed tag <" + tag.name + ">");
      // attribute: name = "value" | 'value'
      while (!atEnd() && isNameChar(s_[pos_])) ++pos_;
      skipSpace();
      if (atEnd() || s_[pos_] != '=') return fail(pos_, "'=' expected in attribute of <" + tag.name + ">");
      ++pos_;
      skipSpace();
      if (atEnd() || (s_[pos_] != '"' && s_[pos_] != '\'')) {
        return fail(pos_, "quoted attribute value expected in <" + tag.name + ">");
      }
      char quote = s_[pos_++];
      // Searching for the matching quote means a '>' or '/' inside the value does not end the tag.
      // The value itself is dropped; only hasAttributes records that there was one.
      size_t close = s_.find(quote, pos_);
      if (close == std::string_view::npos) return fail(tag.at, "unterminated attribute in <" + tag.name + ">");
      pos_ = close + 1;
      tag.hasAttributes = true;
    }
  }

  bool decodeEntity(std::string& out) {
    size_t at = pos_;  // at '&'
    size_t semi = s_.find(';', pos_);
    // The semicolon may be at most 12 characters after the '&'. That leaves room for "&#x10FFFF;"
    // and keeps a stray '&' from pairing with a semicolon far down the file.
    if (semi == std::string_view::npos || semi - pos_ > 12) return fail(at, "'&' that does not start an entity");
    std::string_view name = s_.substr(pos_ + 1, semi - pos_ - 1);
    pos_ = semi + 1;
    if (!appendXmlReference(name, out)) {
      if (!name.empty() && name[0] == '#') return fail(at, "bad character reference &" + std::string(name) + ";");
      return fail(at, "unknown entity &" + std::string(name) + ";");
    }
    return true;
  }

  // Character data up to the next '<', entities decoded.
  bool readText(const std::string& element, std::string& out) {
    // Whitespace is kept, so <string> a </string> yields the blanks too; the number parsers trim
    // for themselves. The cursor stops on the '<' for expectClose to read.
    out.clear();
    while (!atEnd() && s_[pos_] != '<') {
      if (s_[pos_] == '&') {
        if (!decodeEntity(out)) return false;
      } else {
        out += s_[pos_++];
      }
    }
    if (atEnd()) return fail(pos_, "unterminated <" + element + ">");
    return true;
  }

  // Does not skip blanks or comments first, so the cursor must already be on the '<'.
  bool expectClose(const std::string& name) {
    Tag t;
    if (!readTag(t)) return false;
    if (!t.closing || t.name != name) return fail(t.at, "</" + name + "> expected, found " + describe(t));
    return true;
  }

  static std::string_view trim(std::string_view v) {
    while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
    return v;
  }

  bool parseInteger(size_t at, std::string_view text, int64_t& out) {
    std::string_view t = trim(text);
    // from_chars accepts a leading '-' but not '+', so the plus sign is removed by hand.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    // This must come before the range check. For "12abc" parsing stops at 'a' and the text is bad,
    // while for "99999999999999999999" all digits are consumed and only r.ec tells that the value
    // does not fit.
    if (t.empty() || r.ptr != t.data() + t.size()) return fail(at, "bad <integer> \"" + std::string(trim(text)) + "\"");
    if (r.ec != std::errc()) return fail(at, "<integer> out of range \"" + std::string(trim(text)) + "\"");
    return true;
  }

  bool parseReal(size_t at, std::string_view text, double& out) {
    std::string_view t = trim(text);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    // from_chars is locale-independent, unlike strtod.
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars also accepts spellings such as "inf" and "nan"; isfinite keeps them out of the
    // tree.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(out))
      return fail(at, "bad <real> \"" + std::string(trim(text)) + "\"");
    return true;
  }

  // The opening tag has already been read. On success the cursor is just past the whole element,
  // its closing tag included. depth is the number of containers around this value, 0 for the root
  // dict.
  bool parseValue(const Tag& open, PlistValue& out, int depth) {
    if (open.closing) return fail(open.at, "value expected, found " + describe(open));
    if (open.hasAttributes) return fail(open.at, "attributes are not allowed on <" + open.name + ">");
    const std::string& n = open.name;
    if (n == "dict") {
      out = PlistValue::makeDict();
      if (open.selfClosing) return true;
      // Bounds the recursion and so the stack use. With a limit of 32, the root enters at depth 0
      // and a container at depth 31 is the last whose body is parsed. Self-closing containers
      // return earlier because they do not recurse.
      if (depth >= kPlistMaxDepth)
        return fail(open.at, "dicts and arrays nested deeper than " + std::to_string(kPlistMaxDepth) + " levels");
      return parseDictBody(out, depth + 1);
    }
    if (n == "array") {
      out = PlistValue::makeArray();
      if (open.selfClosing) return true;
      if (depth >= kPlistMaxDepth)
        return fail(open.at, "dicts and arrays nested deeper than " + std::to_string(kPlistMaxDepth) + " levels");
      return parseArrayBody(out, depth + 1);
    }
    if (n == "data" || n == "date") {
      out = PlistValue::makeString(std::string());
      if (open.selfClosing) return true;
      if (!readText(n, out.str_)) return false;
      // Base64 is wrapped over lines and indented; the whitespace is not part of it.
      if (n == "data") std::erase_if(out.str_, [](char c) { return isSpace(c); });
      return expectClose(n);
    }
    if (n == "true" || n == "false") {
      out = PlistValue::makeBool(n == "true");
      // Accepts <true></true> as well as <true/>, but nothing may stand between the two tags, not
      // even a blank.
      return open.selfClosing || expectClose(n);
    }
    if (n == "string") {
      out = PlistValue::makeString(std::string());
      if (open.selfClosing) return true;
      return readText(n, out.str_) && expectClose(n);
    }
    if (n == "integer" || n == "real") {
      if (open.selfClosing) return fail(open.at, "empty <" + n + "/>");
      std::string text;
      if (!readText(n, text)) return false;
      if (n == "integer") {
        int64_t v = 0;
        if (!parseInteger(open.at, text, v)) return false;
        out = PlistValue::makeInteger(v);
      } else {
        double v = 0;
        if (!parseReal(open.at, text, v)) return false;
        out = PlistValue::makeReal(v);
      }
      return expectClose(n);
    }
    return fail(open.at, "unsupported element <" + n + ">");
  }

  // After <array>: values up to </array>.
  bool parseArrayBody(PlistValue& array, int depth) {
    for (;;) {
      if (!skipMisc(false)) return false;
      Tag t;
      if (!readTag(t)) return false;
      // Any other closing tag falls through to parseValue, which reports it as a value expected.
      if (t.closing && t.name == "array") return true;
      PlistValue value;
      if (!parseValue(t, value, depth)) return false;
      array.values_.push_back(std::move(value));
    }
  }

  // After <dict>: key/value pairs up to </dict>.
  bool parseDictBody(PlistValue& dict, int depth) {
    // Finds duplicates without scanning keys_ for each new key, which would grow quadratically in
    // large dicts.
    std::unordered_set<std::string> seen;
    for (;;) {
      if (!skipMisc(false)) return false;
      Tag t;
      if (!readTag(t)) return false;
      if (t.closing && t.name == "dict") return true;
      // Has its own message because describe leaves attributes out; the general one below would
      // read "<key> expected, found <key>".
      if (!t.closing && t.name == "key" && t.hasAttributes) return fail(t.at, "attributes are not allowed on <key>");
      if (t.closing || t.name != "key")
        return fail(t.at, "<key> expected inside <dict>, found " + describe(t));
      std::string key;
      // A self-closing <key/> counts as the empty key.
      if (!t.selfClosing && (!readText("key", key) || !expectClose("key"))) return false;
      if (!seen.insert(key).second) return fail(t.at, "duplicate key \"" + key + "\"");
      if (!skipMisc(false)) return false;
      Tag v;
      if (!readTag(v)) return false;
      if (v.closing) return fail(v.at, "value expected after <key>" + key + "</key>, found " + describe(v));
      PlistValue value;
      if (!parseValue(v, value, depth)) return false;
      // Key and value are appended together, only after the value has parsed, so the two vectors
      // keep equal length and matching indexes.
      dict.keys_.push_back(std::move(key));
      dict.values_.push_back(std::move(value));
    }
  }

  bool parseDocument(PlistValue& root) {
    // Checked before any scanning, so oversized input costs no parsing work.
    if (s_.size() > kPlistMaxBytes)
      return fail(0, "file too large (" + std::to_string(s_.size()) + " bytes, limit " +
                         std::to_string(kPlistMaxBytes) + ")");
    // Steps over a UTF-8 byte order mark, which would otherwise be reported as unexpected text.
    if (lookingAt("\xEF\xBB\xBF")) pos_ += 3;
    if (!skipMisc(true)) return false;
    if (atEnd()) return fail(pos_, "empty document");
    Tag t;
    if (!readTag(t)) return false;
    // Attributes are allowed here, unlike on values, so <plist version="1.0"> passes whatever the
    // version says.
    if (t.closing || t.selfClosing || t.name != "plist")
      return fail(t.at, "<plist> expected, found " + describe(t));
    if (!skipMisc(false)) return false;
    Tag d;
    if (!readTag(d)) return false;
    if (d.closing || d.name != "dict") return fail(d.at, "<dict> expected inside <plist>, found " + describe(d));
    if (!parseValue(d, root, 0)) return false;
    if (!skipMisc(false)) return false;
    if (!expectClose("plist")) return false;
    // Blanks and comments may follow </plist>; anything else fails the whole document.
    if (!skipMisc(false)) return false;
    if (!atEnd()) return fail(pos_, "unexpected content after </plist>");
    return true;
  }
};

std::optional<PlistValue> parsePlist(std::string_view text, std::string* error) {
  return PlistParser(text).run(error);
}

std::optional<PlistValue> loadPlistFile(const std::string& path, std::string* error) {
  std::optional<std::string> bytes = FileUtils::getInstance().readFile(path);
  if (!bytes) {
    if (error) *error = "file not found or unreadable";
    return std::nullopt;
  }
  // bytes lives until the parse returns, which is as long as the parser's view needs it.
  return parsePlist(*bytes, error);
}

}  // namespace engine

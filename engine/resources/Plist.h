#pragma once
// A small reader for the plist XML that sprite sheets and particle definitions use: one root <dict> of
// <key>/value pairs, values <string>, <integer>, <real>, <true/>, <false/>, a nested <dict> or <array>;
// <data> and <date> read as strings holding their text (base64 without its whitespace, the date).
// The input is untrusted (asset files), so the parser bounds its size and nesting and never reads past
// the text; a failure gives a message with the line number instead of a half-filled tree.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlistValue {
 public:
  enum class Type { Null, Dict, Array, String, Integer, Real, Bool };

  PlistValue() = default;
  static PlistValue makeDict();
  static PlistValue makeArray(std::vector<PlistValue> items = {});
  static PlistValue makeString(std::string s);
  static PlistValue makeInteger(int64_t v);
  static PlistValue makeReal(double v);
  static PlistValue makeBool(bool v);

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isDict() const { return type_ == Type::Dict; }
  bool isArray() const { return type_ == Type::Array; }
  bool isString() const { return type_ == Type::String; }
  bool isInteger() const { return type_ == Type::Integer; }
  bool isReal() const { return type_ == Type::Real; }
  bool isBool() const { return type_ == Type::Bool; }
  // Integer or real.
  bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

  // Scalar reads. Empty when the value has another type; a real reads an integer too, and an integer
  // reads a real only when that real is a whole number in range.
  std::optional<std::string> asString() const;
  std::optional<int64_t> asInteger() const;
  std::optional<double> asReal() const;
  std::optional<bool> asBool() const;

  // Dict access, in file order. size() is 0 for anything but a dict.
  size_t size() const { return keys_.size(); }
  const std::string& keyAt(size_t i) const { return keys_[i]; }
  const PlistValue& valueAt(size_t i) const { return values_[i]; }
  // Array items in file order; empty for anything but an array.
  std::span<const PlistValue> items() const {
    return type_ == Type::Array ? std::span<const PlistValue>(values_) : std::span<const PlistValue>();
  }
  // Null pointer when this is not a dict or the key is absent.
  const PlistValue* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Adds or replaces an entry (turns a null value into a dict first). Used by tests and tools.
  void set(const std::string& key, PlistValue value);

  // Lookups with defaults: the default comes back when the key is absent or has the wrong type.
  std::string getString(std::string_view key, const std::string& def = std::string()) const;
  int64_t getInteger(std::string_view key, int64_t def = 0) const;
  int getInt(std::string_view key, int def = 0) const;  // clamped to int's range
  double getReal(std::string_view key, double def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  bool getBool(std::string_view key, bool def = false) const;
  // Null when absent or not a dict.
  const PlistValue* getDict(std::string_view key) const;
  // Null when absent or not an array.
  const PlistValue* getArray(std::string_view key) const;

 private:
  friend class PlistParser;
  Type type_ = Type::Null;
  std::string str_;
  int64_t int_ = 0;
  double real_ = 0;
  bool bool_ = false;
  std::vector<std::string> keys_;
  std::vector<PlistValue> values_;
};

// Limits on what the parser accepts.
inline constexpr size_t kPlistMaxBytes = 16u * 1024u * 1024u;
inline constexpr int kPlistMaxDepth = 32;  // levels of dicts and arrays, the root dict included

// Parses plist text. On failure returns empty and, when `error` is given, sets it to a message such as
// "line 7: <key> expected inside <dict>, found <string>".
std::optional<PlistValue> parsePlist(std::string_view text, std::string* error = nullptr);

// Appends what the XML reference "&name;" stands for: one of the five named entities or a decimal or
// hexadecimal character reference. False when it stands for nothing (other XML readers share this).
bool appendXmlReference(std::string_view name, std::string& out);

// Reads the file through FileUtils and parses it. On failure `error` names the problem (not the file;
// callers put the file name into their own log line).
std::optional<PlistValue> loadPlistFile(const std::string& path, std::string* error = nullptr);

}  // namespace engine

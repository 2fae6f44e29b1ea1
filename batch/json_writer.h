// A streaming JSON writer into a reused string: no tree of values, no
// allocation once the string has grown to the size of a line. The batch tool
// writes small objects of strings and integers, without any white space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gauss::batch {

// Appends the JSON string literal of text, which is UTF-8, to out: the quote
// and the backslash escaped as \" and \\, BS, FF, LF, CR and TAB as \b \f \n
// \r \t, the other C0 controls and the C1 controls (U+0080 to U+009F) as
// \u00xx with lower-case hex digits; every other character as it is.
// Allocates only where out has to grow; throws nothing but std::bad_alloc.
void AppendJsonString(std::string& out, std::string_view text);

// Writes nested objects and arrays, putting the commas and colons between
// their members itself. The caller keeps the nesting right (Begin and End in
// pairs, Key before each member of an object); at most 16 levels. Every
// member appends to out as AppendJsonString does: it allocates only where out
// has to grow and throws nothing but std::bad_alloc.
class TJsonWriter {
 public:
  explicit TJsonWriter(std::string& out) noexcept : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // The name of the next member of the current object.
  void Key(std::string_view name);
  void String(std::string_view text);
  void Integer(long long value);
  void Bool(bool value);
  void Null();
  // A value the caller writes itself, as finished JSON: write(out) appends
  // it, and what write throws passes through.
  template <typename TWrite>
  void RawValue(TWrite&& write) {
    BeforeValue();
    write(out_);
  }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  std::string& out_;
  std::uint32_t nonEmpty_ = 0;  // bit d: the container at depth d has a member
  int depth_ = 0;
  bool afterKey_ = false;
};

}  // namespace gauss::batch

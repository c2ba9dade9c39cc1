// Formatted-record interpreter: format parsing and caching, record writing and reading.
#include <stdexcept>

#include "textio/textio.hpp"
#include "textio/units_impl.hpp"

namespace vorka {

struct Format::Impl {
  std::string text;
};

Format::Format(std::string_view text) : impl_(std::make_unique<Impl>()) { impl_->text = text; }
Format::~Format() = default;
std::string_view Format::text() const { return impl_->text; }

void write_items(Units&, int, const Fmt&, std::span<const OutItem>) {
  throw RunFailure("formatted write not yet available");
}
IoStat read_items(Units&, int, const Fmt&, std::span<const InItem>) {
  throw RunFailure("formatted read not yet available");
}
std::vector<std::string> format_records(const Fmt&, std::span<const OutItem>) {
  throw RunFailure("formatted write not yet available");
}

namespace detail {
std::vector<OutItem>& out_buffer() {
  static std::vector<OutItem> v;
  return v;
}
std::vector<InItem>& in_buffer() {
  static std::vector<InItem> v;
  return v;
}
}  // namespace detail

}  // namespace vorka

#include "host/postal/postal_check.h"

#include <algorithm>

#include "host/postal/post_field.h"

namespace host {
namespace {

constexpr size_t kCandidatesShown = 5;

std::string_view Trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The address as the report quotes it: without what is left of a cut
// character.
std::string Quoted(std::string_view address) {
  std::string text(Trimmed(address));
  constexpr std::string_view replacement = "\xEF\xBF\xBD";
  for (size_t at; (at = text.find(replacement)) != std::string::npos;) text.erase(at, replacement.size());
  return "\"" + text + "\"";
}

// One place for each code, in the order of the codes.
std::vector<uint32_t> OnePerCode(const PostalTable& table, const std::vector<uint32_t>& places) {
  std::vector<uint32_t> out;
  for (uint32_t p : places)
    if (out.empty() || table.places[out.back()].code != table.places[p].code) out.push_back(p);
  return out;
}

std::string Candidates(const PostalTable& table, const std::vector<uint32_t>& places) {
  std::string text = std::to_string(places.size()) + (places.size() == 1 ? " candidate: " : " candidates: ");
  for (size_t i = 0; i < places.size() && i < kCandidatesShown; ++i) {
    const PostalPlace& place = table.places[places[i]];
    if (i) text += ", ";
    text += FormatPostalCode(place.code) + " " + table.PlaceName(place);
  }
  if (places.size() > kCandidatesShown) text += ", and " + std::to_string(places.size() - kCandidatesShown) + " more";
  return text;
}

PostalCheck Doubt(std::string message) { return {PostalVerdict::Doubtful, {}, std::move(message)}; }

bool BeginsWith(uint32_t code, const std::string& digits) {
  return FormatPostalCode(code).erase(3, 1).compare(0, digits.size(), digits) == 0;
}

}  // namespace

PostalCheck CheckPostalCode(const PostalIndex& index, std::string_view post, std::string_view address) {
  const PostalTable& table = *index.table;
  PostField field = ReadPostField(post);
  std::string written(Trimmed(post));
  AddressMatch match = MatchAddress(index, address);
  bool noAddress = match.key.empty();
  if (field.kind == PostKind::Empty && noAddress) return {};
  if (field.kind == PostKind::Other) return Doubt("\"" + written + "\" is no postal code; left as it is");
  std::vector<uint32_t> candidates = OnePerCode(table, match.places);
  // The candidates, or that there are none.
  auto candidatesSaid = [&]() {
    return candidates.empty() ? std::string(" (no place of the table matches the address)")
                              : " (" + Candidates(table, candidates) + ")";
  };
  if (field.kind == PostKind::Seven) {
    uint32_t code = static_cast<uint32_t>(std::stoul(field.digits));
    if (PlacesOfCode(table, code).empty())
      return Doubt(written + " is no postal code of the table" + candidatesSaid());
    if (noAddress || CodeFits(index, match, code)) return {};
    return Doubt(written + " does not fit " + Quoted(address) + candidatesSaid());
  }
  if (noAddress) return Doubt("no code for " + written + ": the entry has no address");
  std::string noUnique = "no unique code for " + Quoted(address);
  if (candidates.empty()) return Doubt(noUnique + candidatesSaid());
  if (match.townless)
    return Doubt(noUnique + " (the address names no town the table has; " + Candidates(table, candidates) + ")");
  std::vector<uint32_t> agreeing = candidates;
  if (field.kind == PostKind::Old) {
    // Three digits of the old code are the new code's first three; an old
    // five-digit code's last two may tell its towns apart.
    for (size_t length : {size_t{3}, field.digits.size()}) {
      std::vector<uint32_t> kept;
      std::string digits = field.digits.substr(0, length);
      std::copy_if(agreeing.begin(), agreeing.end(), std::back_inserter(kept),
                   [&](uint32_t p) { return BeginsWith(table.places[p].code, digits); });
      if (length == 3 || !kept.empty()) agreeing = kept;
    }
    if (agreeing.empty())
      return Doubt(noUnique + " (none begins with " + field.digits.substr(0, 3) + "; " +
                   Candidates(table, candidates) + ")");
  }
  if (agreeing.size() > 1) return Doubt(noUnique + " (" + Candidates(table, agreeing) + ")");
  const PostalPlace& place = table.places[agreeing.front()];
  PostalCheck check;
  check.verdict = PostalVerdict::Changed;
  check.post = FormatPostalCode(place.code);
  check.message = (written.empty() ? std::string("(none)") : written) + " -> " + check.post + " (" +
                  table.PlaceName(place) + ")";
  return check;
}

}  // namespace host

#include "host/terminal/pixel_detection.h"

#include <chafa.h>

#include <cstring>

namespace host {
namespace {

const char* Variable(char** environment, const char* name) {
  size_t n = std::strlen(name);
  for (char** e = environment; e && *e; ++e)
    if (std::strncmp(*e, name, n) == 0 && (*e)[n] == '=') return *e + n + 1;
  return nullptr;
}

bool StartsWith(const char* s, const char* prefix) { return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

}  // namespace

TerminalOffer OfferOfEnvironment(char** environment) {
  TerminalOffer offer;
  const char* term = Variable(environment, "TERM");
  offer.multiplexer = Variable(environment, "TMUX") || Variable(environment, "STY") || StartsWith(term, "screen") ||
                      StartsWith(term, "tmux");
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  if (info) {
    offer.kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
    offer.iterm2 = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE);
    offer.sixel = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
    chafa_term_info_unref(info);
  }
  return offer;
}

bool SixelRoom(int cols, int rows, int xPixels, int yPixels, int top, int left) {
  if (xPixels <= 0 || yPixels <= 0 || cols <= 0 || rows <= 0) return true;  // not told: the answer decides
  return xPixels - (left - 1) * xPixels / cols >= kScreenWidth && yPixels - (top - 1) * yPixels / rows >= kScreenHeight;
}

bool AnswerOffersSixel(std::string_view answer) {
  size_t start = answer.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  size_t end = answer.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view list = answer.substr(start + 3, end - start - 3);
  while (!list.empty()) {
    size_t semi = list.find(';');
    if (list.substr(0, semi) == "4") return true;
    if (semi == std::string_view::npos) break;
    list.remove_prefix(semi + 1);
  }
  return false;
}

std::optional<PixelProtocol> ChoosePixels(Pixels requested, const TerminalOffer& offer, std::string_view answer) {
  switch (requested) {
    case Pixels::Symbols:
      return std::nullopt;
    case Pixels::Sixel:
      return PixelProtocol::Sixel;
    case Pixels::Kitty:
      return PixelProtocol::Kitty;
    case Pixels::Iterm2:
      return PixelProtocol::Iterm2;
    case Pixels::Auto:
      break;
  }
  // A multiplexer would drop the images or pass them to a terminal whose
  // cells it does not share: symbols.
  if (offer.multiplexer) return std::nullopt;
  if (offer.kitty) return PixelProtocol::Kitty;
  if (offer.iterm2) return PixelProtocol::Iterm2;
  if ((offer.sixel || AnswerOffersSixel(answer)) && offer.sixelRoom) return PixelProtocol::Sixel;
  return std::nullopt;
}

}  // namespace host

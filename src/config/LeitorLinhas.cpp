#include "config/LeitorLinhas.h"

#include <algorithm>

#include "platform/Ansi.h"

namespace config {

namespace {
constexpr char kLF = '\n';
constexpr char kCR = '\r';
constexpr char kCtrlZ = '\x1A';
constexpr std::size_t kBloco = 64 * 1024;
}  // namespace

LeitorLinhas::LeitorLinhas(std::unique_ptr<plataforma::FonteBytes> fonte)
    : fonte_(std::move(fonte)) {}

bool LeitorLinhas::Encher() {
    if (fim_) return false;
    buffer_.resize(kBloco);
    posicao_ = 0;
    std::size_t lidos = 0;
    try {
        lidos = fonte_->Ler(buffer_.data(), buffer_.size());
    } catch (...) {
        // Nothing of the failed block, nor of the one before, may pass for data later.
        buffer_.clear();
        throw;
    }
    buffer_.resize(lidos);
    if (lidos == 0) fim_ = true;
    return lidos > 0;
}

std::string LeitorLinhas::LerLinhaBytes() {
    std::string linha;
    while (posicao_ < buffer_.size() || Encher()) {
        const auto inicio = buffer_.begin() + static_cast<std::ptrdiff_t>(posicao_);
        const auto especial = std::find_if(inicio, buffer_.end(), [](char c) {
            return c == kLF || c == kCR || c == kCtrlZ;
        });
        linha.append(inicio, especial);
        posicao_ = static_cast<std::size_t>(especial - buffer_.begin());
        if (especial == buffer_.end()) continue;
        ++posicao_;
        if (*especial == kLF) return linha;
        if (*especial == kCtrlZ) {
            // Nothing after Ctrl-Z counts; the file is not read any further.
            fim_ = true;
            buffer_.clear();
            posicao_ = 0;
            return linha;
        }
        // A CR is dropped wherever it stands; before an LF the LF ends the line.
    }
    return linha;
}

bool LeitorLinhas::Fim() { return posicao_ >= buffer_.size() && !Encher(); }

std::wstring LeitorLinhas::LerLinha() { return plataforma::DeAnsi(LerLinhaBytes()); }

}  // namespace config

// What a typed password is checked against. The check never depends on where two texts first
// differ, so its timing tells nothing about the expected password.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace senha {

class SenhaEsperada {
public:
    virtual ~SenhaEsperada() = default;
    // True only for the right password: exact, case-sensitive, nothing trimmed.
    virtual bool Confere(const std::wstring& digitada) const = 0;
};

// A password held as text (in memory only, never in a file).
class SenhaEmTexto final : public SenhaEsperada {
public:
    explicit SenhaEmTexto(std::wstring senha) : senha_(std::move(senha)) {}
    bool Confere(const std::wstring& digitada) const override;

private:
    std::wstring senha_;
};

// Passes the check on to another, and remembers whether it refused a typed password.
class SenhaVigiada final : public SenhaEsperada {
public:
    explicit SenhaVigiada(const SenhaEsperada& esperada) : esperada_(esperada) {}
    bool Confere(const std::wstring& digitada) const override {
        const bool certa = esperada_.Confere(digitada);
        recusou_ = recusou_ || !certa;
        return certa;
    }
    bool Recusou() const { return recusou_; }

private:
    const SenhaEsperada& esperada_;
    mutable bool recusou_ = false;
};

// Equal length and equal characters, looking at every character of the longer text whatever
// the outcome.
bool IguaisEmTempoConstante(std::wstring_view a, std::wstring_view b);
// The same for bytes (hashes).
bool IguaisEmTempoConstante(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace senha

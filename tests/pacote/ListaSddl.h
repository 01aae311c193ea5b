// The SDDL the installer asks Windows for, read back into who ends up with which rights, so
// that the tests judge the lists rather than their spelling: the owner, whether the list takes
// anything from above, and each allow or deny entry with its inheritance flags. Only the forms
// a list of files uses are read (two-letter accounts, hexadecimal or the file rights' letters);
// anything else makes the list unreadable, which fails the test that reads it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace teste_sddl {

struct Entrada {
    bool permite = true;
    bool arquivosHerdam = false;  // OI
    bool pastasHerdam = false;    // CI
    bool soHeranca = false;       // IO: applies to what is put inside, not here
    std::uint32_t direitos = 0;
    std::string conta;  // SY, BA, BU, WD, ...
};

struct Lista {
    std::string dono;
    bool protegida = false;  // P: nothing inherited from above
    std::vector<Entrada> entradas;
};

inline std::optional<std::uint32_t> Direitos(const std::string& texto) {
    if (texto.rfind("0x", 0) == 0) return static_cast<std::uint32_t>(std::stoul(texto.substr(2), nullptr, 16));
    std::uint32_t d = 0;
    for (std::size_t i = 0; i < texto.size(); i += 2) {
        const std::string par = texto.substr(i, 2);
        if (par == "FA") d |= 0x1f01ff;
        else if (par == "FR") d |= 0x120089;
        else if (par == "FW") d |= 0x120116;
        else if (par == "FX") d |= 0x1200a0;
        else return std::nullopt;
    }
    return d;
}

inline std::optional<Lista> Ler(std::string sddl) {
    Lista lista;
    if (sddl.rfind("O:", 0) != 0) return std::nullopt;
    const std::size_t d = sddl.find("D:");
    if (d == std::string::npos) return std::nullopt;
    lista.dono = sddl.substr(2, d - 2);
    std::size_t i = d + 2;
    const std::size_t abre = std::min(sddl.find('(', i), sddl.size());
    const std::string bandeiras = sddl.substr(i, abre - i);
    lista.protegida = bandeiras.find('P') != std::string::npos;
    for (i = abre; i < sddl.size();) {
        if (sddl[i] != '(') return std::nullopt;
        const std::size_t fecha = sddl.find(')', i);
        if (fecha == std::string::npos) return std::nullopt;
        std::vector<std::string> campos;
        std::string campo;
        for (char c : sddl.substr(i + 1, fecha - i - 1) + ";") {
            if (c == ';') {
                campos.push_back(campo);
                campo.clear();
            } else {
                campo += c;
            }
        }
        if (campos.size() != 6 || (campos[0] != "A" && campos[0] != "D")) return std::nullopt;
        Entrada e;
        e.permite = campos[0] == "A";
        for (std::size_t j = 0; j < campos[1].size(); j += 2) {
            const std::string f = campos[1].substr(j, 2);
            if (f == "OI") e.arquivosHerdam = true;
            else if (f == "CI") e.pastasHerdam = true;
            else if (f == "IO") e.soHeranca = true;
            else return std::nullopt;
        }
        const auto direitos = Direitos(campos[2]);
        if (!direitos || campos[5].size() != 2) return std::nullopt;
        e.direitos = *direitos;
        e.conta = campos[5];
        lista.entradas.push_back(e);
        i = fecha + 1;
    }
    return lista;
}

// The entries that apply to an object with list `proprio` below a folder with list `pai`, as
// Windows puts them together: its own, then, unless it is protected, what the folder hands
// down to a file (OI) or a folder (CI; an OI-only entry reaches a folder as inherit-only).
inline std::vector<Entrada> Efetiva(const Lista& proprio, bool pasta, const Lista* pai) {
    std::vector<Entrada> efetiva = proprio.entradas;
    if (proprio.protegida || pai == nullptr) return efetiva;
    for (Entrada e : pai->entradas) {
        if (!(pasta ? e.pastasHerdam || e.arquivosHerdam : e.arquivosHerdam)) continue;
        e.soHeranca = pasta && !e.pastasHerdam;
        if (!pasta) e.arquivosHerdam = e.pastasHerdam = false;
        efetiva.push_back(e);
    }
    return efetiva;
}

// The rights that allow entries applying to the object itself give to `conta`, or to anybody
// but SYSTEM and the administrators when `conta` is empty.
inline std::uint32_t DireitosDe(const std::vector<Entrada>& efetiva, const std::string& conta = {}) {
    std::uint32_t d = 0;
    for (const Entrada& e : efetiva) {
        const bool dele = conta.empty() ? e.conta != "SY" && e.conta != "BA" : e.conta == conta;
        if (e.permite && !e.soHeranca && dele) d |= e.direitos;
    }
    return d;
}

// Rights that change a file or a folder's contents, names or list: write or add a file,
// append or add a folder, extended attributes, delete a child, attributes, delete, WRITE_DAC,
// WRITE_OWNER.
inline constexpr std::uint32_t kMudar = 0x000D0156;
inline constexpr std::uint32_t kTudo = 0x001F01FF;
inline constexpr std::uint32_t kLerEExecutar = 0x001200A9;

}  // namespace teste_sddl

// Who may do what with a folder, as the launcher judges it: the folder's owner and the entries
// of its access list, each reduced to who it names (the user, the system, the administrators or
// anybody else), whether it allows or denies, whether it applies to the folder itself, whether
// the files put in the folder inherit it, and its rights. The Win32 backend only translates a
// real descriptor into this; what the entries amount to is worked out here, so that every case
// can be tested without Windows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace plataforma {

// Who an owner or an access-list entry names, as far as the launcher cares.
enum class Quem {
    Usuario,          // the user the process runs as; also the creator of what is put in a
                      // folder (CREATOR OWNER), which in the user's own folder is the user
    Sistema,          // the local system account
    Administradores,  // the local Administrators group
    Outro,            // anybody else, groups the user belongs to included
};

// Access rights of files and folders, with the values that an access list stores (the Win32
// backend checks each against the system's own name for it).
namespace direitos {
inline constexpr std::uint32_t kAdicionarArquivo = 0x0002;  // put a file in the folder
inline constexpr std::uint32_t kAdicionarPasta = 0x0004;    // put a folder in the folder
// The same two bits as a file reads them.
inline constexpr std::uint32_t kEscrever = kAdicionarArquivo;   // write the file's bytes
inline constexpr std::uint32_t kAcrescentar = kAdicionarPasta;  // add bytes at the file's end
inline constexpr std::uint32_t kApagarFilhos = 0x0040;      // delete what is in the folder
inline constexpr std::uint32_t kApagar = 0x0001'0000;       // delete the folder or file itself
inline constexpr std::uint32_t kMudarAcessos = 0x0004'0000; // change the access list
inline constexpr std::uint32_t kMudarDono = 0x0008'0000;    // take the ownership
// What the generic rights stand for on a file or folder: reading, writing, running, all.
inline constexpr std::uint32_t kLeituraDeArquivo = 0x0012'0089;
inline constexpr std::uint32_t kEscritaDeArquivo = 0x0012'0116;
inline constexpr std::uint32_t kExecucaoDeArquivo = 0x0012'00A0;
inline constexpr std::uint32_t kTudoDeArquivo = 0x001F'01FF;
inline constexpr std::uint32_t kGenericoLeitura = 0x8000'0000;
inline constexpr std::uint32_t kGenericoEscrita = 0x4000'0000;
inline constexpr std::uint32_t kGenericoExecucao = 0x2000'0000;
inline constexpr std::uint32_t kGenericoTudo = 0x1000'0000;
}  // namespace direitos

// One entry of an access list.
struct EntradaDeAcesso {
    Quem quem = Quem::Outro;
    bool permite = true;          // an allow entry; false for a deny entry
    bool soParaHeranca = false;   // inherit-only: it applies to what is put in the folder only
    std::uint32_t direitos = 0;   // as written, generic rights included
    bool paraArquivos = false;    // object-inherit: every file put in the folder gets it
};

// The full control a folder made for the user gives the user, the system and the administrators,
// for the folder and all that is put in it.
inline std::vector<EntradaDeAcesso> AcessosPrivados() {
    return {{Quem::Usuario, true, false, direitos::kTudoDeArquivo, true},
            {Quem::Sistema, true, false, direitos::kTudoDeArquivo, true},
            {Quem::Administradores, true, false, direitos::kTudoDeArquivo, true}};
}

// A folder's owner and access list.
struct SegurancaDaPasta {
    std::optional<Quem> dono = Quem::Usuario;  // none when the descriptor names no owner
    // None when the folder has no access list at all, which lets everybody do everything.
    std::optional<std::vector<EntradaDeAcesso>> acessos = AcessosPrivados();
};

// What an access list's rights are weighed for.
enum class Alcance {
    APasta,        // the folder itself
    SeusArquivos,  // the files that will be put in it, through what they inherit
};

// The rights that a folder's access list may give to anybody not in confiaveis: on the folder
// itself every allow entry that is not inherit-only counts; on its files every allow entry that
// files inherit, inherit-only ones included. Generic rights are mapped to the file rights they
// stand for. Deny entries are not weighed, so the answer is never less than what such a person
// really has (it may be more). A missing list gives everything.
std::uint32_t DireitosDeOutros(const SegurancaDaPasta& seguranca, std::initializer_list<Quem> confiaveis,
                               Alcance alcance = Alcance::APasta);

// A folder opened without following a link: what was opened, not what the name leads to now.
// While it lives nobody can rename or delete that folder; others may still read and write in
// it (another launch of the same user holds it too).
class PastaAberta {
public:
    virtual ~PastaAberta() = default;
    // Whether what was opened is itself a reparse point (a junction, a symbolic link, a mount
    // point) rather than a plain folder.
    virtual bool PontoDeReparse() const = 0;
    // The owner and the access list, read from the open folder. Throws ErroES.
    virtual SegurancaDaPasta LerSeguranca() const = 0;
};

}  // namespace plataforma

// Who may do what with a folder, as the launcher judges it: the folder's owner and the entries
// of its access list, each reduced to who it names (the user, the system, the administrators or
// anybody else), whether it allows or denies, whether it applies to the folder itself and its
// rights. The Win32 backend only translates a real descriptor into this; what the entries
// amount to is worked out here, so that every case can be tested without Windows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace plataforma {

// Who an owner or an access-list entry names, as far as the launcher cares.
enum class Quem {
    Usuario,          // the user the process runs as
    Sistema,          // the local system account
    Administradores,  // the local Administrators group
    Outro,            // anybody else, groups the user belongs to included
};

// Access rights of files and folders, with the values Windows gives them.
namespace direitos {
inline constexpr std::uint32_t kAdicionarArquivo = 0x0002;  // FILE_ADD_FILE, FILE_WRITE_DATA
inline constexpr std::uint32_t kAdicionarPasta = 0x0004;    // FILE_ADD_SUBDIRECTORY, FILE_APPEND_DATA
inline constexpr std::uint32_t kApagarFilhos = 0x0040;      // FILE_DELETE_CHILD
inline constexpr std::uint32_t kApagar = 0x0001'0000;       // DELETE
inline constexpr std::uint32_t kMudarAcessos = 0x0004'0000; // WRITE_DAC
inline constexpr std::uint32_t kMudarDono = 0x0008'0000;    // WRITE_OWNER
// What the generic rights stand for on a file or folder (FILE_GENERIC_READ, ..., FILE_ALL_ACCESS).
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
};

// The full control a folder made for the user gives the user, the system and the administrators.
inline std::vector<EntradaDeAcesso> AcessosPrivados() {
    return {{Quem::Usuario, true, false, direitos::kTudoDeArquivo},
            {Quem::Sistema, true, false, direitos::kTudoDeArquivo},
            {Quem::Administradores, true, false, direitos::kTudoDeArquivo}};
}

// A folder's owner and access list.
struct SegurancaDaPasta {
    std::optional<Quem> dono = Quem::Usuario;  // none when the descriptor names no owner
    // None when the folder has no access list at all, which lets everybody do everything.
    std::optional<std::vector<EntradaDeAcesso>> acessos = AcessosPrivados();
};

// The rights on the folder itself that its access list may give to anybody not in confiaveis:
// every allow entry that is not inherit-only counts, generic rights mapped to the file rights
// they stand for. Deny entries are not weighed, so the answer is never less than what such a
// person really has (it may be more). A missing list gives everything.
std::uint32_t DireitosDeOutros(const SegurancaDaPasta& seguranca,
                               std::initializer_list<Quem> confiaveis);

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

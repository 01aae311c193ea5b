// Who may change the installation folder once the MSI is done: the owner and access list that
// its deferred action gives the folder, the files in it and the local folder of the shared
// layout, written as SDDL (what ConvertStringSecurityDescriptorToSecurityDescriptorW reads), so
// that the lists are decided, and judged, without Windows.
//
// The folder is the administrators': Administrators and SYSTEM full control, Users read and
// execute, nothing inherited from above (the root of a drive lets every user change what is
// made in it). Its files take only what the folder hands down; config.txt may also be given
// to Users to change, when the office asks for it. A local folder inside it lets Users create,
// change and delete the module copies, as the shared layout needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pacote {

struct ListaDeAcesso {
    std::wstring caminho;  // a folder's ends with '\'
    bool pasta = false;
    // Owner and list. "D:P" marks a list that inherits nothing; any other list also gets what
    // the folder above hands down, and loses the entries its object had of its own.
    std::wstring sddl;
};

// The installation folder (ending with '\') and the files of it that the installation knows,
// in the order they are to be set: the folder first, so that nobody else can change what is in
// it from then on. A file that is not there is skipped by whoever applies them.
std::vector<ListaDeAcesso> ListasDaInstalacao(const std::wstring& pastaInstalacao, bool configGravavel);

// The list of the local folder (line 1 of config.txt) when it lies below the installation
// folder: Users may change what is in it; with the machine's trusted-publisher policy set
// (editoresConfiaveis), only what the installation folder hands down, since launches refuse a
// module folder that others may write and the night run keeps it current. None for a folder elsewhere, which is the office's to
// prepare, for the installation folder itself, which stays the administrators', for one that
// names a variable (each user's own, made at their first launch), and for a path whose names
// Windows would shorten into another folder ("..", trailing dots or blanks, streams).
// `motivo` says why there is none, for the installation log.
std::optional<ListaDeAcesso> ListaDaPastaLocal(const std::wstring& pastaInstalacao,
                                               const std::wstring& pastaLocal, bool editoresConfiaveis,
                                               std::wstring& motivo);

// Line 1 of a config.txt, the local folder, from the file's bytes.
std::wstring PastaLocalDoConfig(std::string_view bytes);

}  // namespace pacote

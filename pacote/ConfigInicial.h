// The config.txt that the MSI writes on a first install, from its SERVERFOLDER and LOCALFOLDER
// properties: what to do with them, decided without touching any file.
#pragma once

#include <string>

namespace pacote {

struct DecisaoConfigInicial {
    enum class Acao {
        Nada,     // leave things as they are (config.txt exists, or no folder was given)
        Gravar,   // write `bytes` as a new config.txt
        Recusar,  // stop the installation: `mensagem` says why
    };
    Acao acao = Acao::Nada;
    std::wstring pastaLocal, pastaServidor;  // as they go into the file (Gravar)
    std::string bytes;                       // the whole file (Gravar)
    std::wstring mensagem;                   // for the installation log (all actions)
};

// A folder property as config.txt needs it: blanks around it dropped, and ending with a
// backslash (appended, or in place of a final slash). Empty stays empty.
std::wstring NormalizarPasta(std::wstring pasta);

// Why `pasta` (already normalised, not empty) cannot be a folder line of config.txt, or empty
// when it can: a full path (drive or UNC) or one that begins with an environment variable (kept
// unexpanded in the file), no control characters or characters that Windows refuses in names,
// and only characters that the ANSI code page holds.
std::wstring ProblemaDaPasta(const std::wstring& propriedade, const std::wstring& pasta);

// The decision for one installation. An existing config.txt always wins: it is never touched,
// whatever the properties say. Without one, both folders or neither must be given.
DecisaoConfigInicial DecidirConfigInicial(const std::wstring& local, const std::wstring& servidor,
                                          bool configExiste);

}  // namespace pacote

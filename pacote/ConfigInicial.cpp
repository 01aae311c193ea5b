/*
 * Decides the fate of config.txt from two folder strings and whether the file already exists. The
 * folders are normalised, tested for presence, then checked one by one, and only a pair that
 * passes everything is serialised into the bytes to write. The checks count on normalised text, so
 * that order matters.
 */
#include "ConfigInicial.h"

#include <cwctype>

#include "atualizacao/PastaLocal.h"
#include "config/ArquivoConfig.h"
#include "platform/Ansi.h"

namespace pacote {

namespace {

bool Branco(wchar_t c) { return c == L' ' || c == L'\t'; }

// Whether the folder begins with a drive ("C:\") or a share ("\\servidor"): what the installer
// takes for a full path. Where the launcher uses a folder it is checked more closely.
bool ComecaComUnidadeOuServidor(const std::wstring& pasta) {
    if (pasta.size() >= 3 && pasta[0] == L'\\' && pasta[1] == L'\\') return true;  // \\server\share
    // The ASCII limit is needed because iswalpha may accept accented letters, which name no drive.
    // "C:dados\" fails on its third character.
    return pasta.size() >= 3 && std::iswalpha(pasta[0]) && pasta[0] < 0x80 && pasta[1] == L':' &&
           (pasta[2] == L'\\' || pasta[2] == L'/');
}

}  // namespace

// Trailing blanks go first so that the slash tests see the real last character: " C:/dados/ "
// becomes "C:/dados\", inner slashes kept. Normalising a result again changes nothing.
std::wstring NormalizarPasta(std::wstring pasta) {
    while (!pasta.empty() && Branco(pasta.back())) pasta.pop_back();
    std::size_t inicio = 0;
    while (inicio < pasta.size() && Branco(pasta[inicio])) ++inicio;
    pasta.erase(0, inicio);
    if (!pasta.empty() && pasta.back() == L'/') pasta.back() = L'\\';
    if (!pasta.empty() && pasta.back() != L'\\') pasta += L'\\';
    return pasta;
}

std::wstring ProblemaDaPasta(const std::wstring& propriedade, const std::wstring& pasta) {
    const std::wstring nome = propriedade + L" (\"" + pasta + L"\")";
    // Control characters include line breaks, which would split a line of config.txt, and the tab,
    // which separates the fields handed to the deferred action.
    for (wchar_t c : pasta) {
        if (c < 0x20 || c == 0x7F || std::wstring_view(L"<>\"|*?").find(c) != std::wstring_view::npos)
            return nome + L" contém um caractere que um nome de pasta não pode ter.";
    }
    // A variable is expanded where the folder is used, by the user who uses it.
    if (!ComecaComUnidadeOuServidor(pasta) && !ComecaComVariavel(pasta))
        return nome + L" não é um caminho completo: use C:\\pasta\\, \\\\servidor\\pasta\\ ou "
                      L"%LOCALAPPDATA%\\pasta\\.";
    if (!plataforma::CabeNaPaginaAnsi(pasta))
        return nome + L" tem caracteres que a página de código ANSI deste computador não "
                      L"representa; o config.txt não poderia guardá-la. Use outro nome de pasta.";
    return {};
}

DecisaoConfigInicial DecidirConfigInicial(const std::wstring& local, const std::wstring& servidor,
                                          bool configExiste) {
    DecisaoConfigInicial decisao;
    if (configExiste) {
        decisao.mensagem = L"config.txt já existe na pasta de instalação e foi mantido como está.";
        return decisao;
    }
    // Normalised before the tests for empty, so a property holding only blanks counts as not
    // given.
    decisao.pastaLocal = NormalizarPasta(local);
    decisao.pastaServidor = NormalizarPasta(servidor);
    if (decisao.pastaLocal.empty() && decisao.pastaServidor.empty()) {
        decisao.mensagem = L"SERVERFOLDER e LOCALFOLDER não informadas: config.txt não foi criado.";
        return decisao;
    }
    // Refusal stands from here on: the early returns below keep it, and only reaching the end
    // turns it into Gravar.
    decisao.acao = DecisaoConfigInicial::Acao::Recusar;
    if (decisao.pastaLocal.empty() || decisao.pastaServidor.empty()) {
        decisao.mensagem = std::wstring(decisao.pastaLocal.empty() ? L"LOCALFOLDER" : L"SERVERFOLDER") +
                           L" não foi informada: para criar o config.txt, informe SERVERFOLDER e "
                           L"LOCALFOLDER juntas.";
        return decisao;
    }
    // The server folder is checked first, so with both bad the message names SERVERFOLDER.
    for (const auto& [propriedade, pasta] : {std::pair{L"SERVERFOLDER", &decisao.pastaServidor},
                                             std::pair{L"LOCALFOLDER", &decisao.pastaLocal}}) {
        decisao.mensagem = ProblemaDaPasta(propriedade, *pasta);
        if (!decisao.mensagem.empty()) return decisao;
    }
    config::Configuracao configuracao;
    configuracao.pastaLocal = decisao.pastaLocal;
    configuracao.pastaServidor = decisao.pastaServidor;
    decisao.bytes = config::SerializarConfig(configuracao);
    decisao.acao = DecisaoConfigInicial::Acao::Gravar;
    decisao.mensagem = L"config.txt criado com a pasta local " + decisao.pastaLocal +
                       L" e a pasta do servidor " + decisao.pastaServidor + L".";
    return decisao;
}

}  // namespace pacote

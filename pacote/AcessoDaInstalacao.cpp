#include "AcessoDaInstalacao.h"

#include <algorithm>
#include <cwctype>
#include <memory>

#include "ConfigInicial.h"
#include "atualizacao/PastaLocal.h"
#include "config/LeitorLinhas.h"

namespace pacote {

namespace {

// Owned by the Administrators group, whoever made it: an owner may always change the list.
constexpr std::wstring_view kDono = L"O:BA";
// Full control (FILE_ALL_ACCESS), read and execute, and modify (read, write, execute, delete).
constexpr std::wstring_view kPastaDosAdministradores =
    L"D:PAI(A;OICI;0x1f01ff;;;SY)(A;OICI;0x1f01ff;;;BA)(A;OICI;0x1200a9;;;BU)";
constexpr std::wstring_view kSoHerdada = L"D:AI";
constexpr std::wstring_view kUsuariosAlteram = L"(A;;0x1301bf;;;BU)";
constexpr std::wstring_view kUsuariosAlteramODeDentro = L"(A;OICI;0x1301bf;;;BU)";

std::wstring Sddl(std::initializer_list<std::wstring_view> partes) {
    std::wstring sddl(kDono);
    for (std::wstring_view parte : partes) sddl += parte;
    return sddl;
}

std::wstring Maiusculas(std::wstring texto) {
    std::ranges::transform(texto, texto.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return texto;
}

// A name that Windows takes as it stands: not empty, not shortened (trailing dots and blanks
// are dropped, so "..." is the folder above), no stream (':') and no wildcard.
bool NomeLiteral(std::wstring_view nome) {
    if (nome.empty() || nome.back() == L'.' || nome.back() == L' ') return false;
    return nome.find_first_of(L":*?\"<>|") == std::wstring_view::npos;
}

class FonteDeTexto : public plataforma::FonteBytes {
public:
    explicit FonteDeTexto(std::string_view bytes) : resto_(bytes) {}
    std::size_t Ler(char* destino, std::size_t n) override {
        n = std::min(n, resto_.size());
        std::copy_n(resto_.data(), n, destino);
        resto_.remove_prefix(n);
        return n;
    }

private:
    std::string_view resto_;
};

}  // namespace

std::vector<ListaDeAcesso> ListasDaInstalacao(const std::wstring& pastaInstalacao, bool configGravavel) {
    std::vector<ListaDeAcesso> listas{{pastaInstalacao, true, Sddl({kPastaDosAdministradores})}};
    // Files given rights of their own by hand, or made by a user while the folder let them,
    // get only what the folder hands down.
    for (const wchar_t* nome : {L"Zarpar.exe", L"ZarparSenha.exe", L"Zarpar.senha"})
        listas.push_back({pastaInstalacao + nome, false, Sddl({kSoHerdada})});
    listas.push_back({pastaInstalacao + L"config.txt", false,
                      configGravavel ? Sddl({kSoHerdada, kUsuariosAlteram}) : Sddl({kSoHerdada})});
    return listas;
}

std::optional<ListaDeAcesso> ListaDaPastaLocal(const std::wstring& pastaInstalacao,
                                               const std::wstring& pastaLocal, bool editoresConfiaveis,
                                               std::wstring& motivo) {
    std::wstring local = NormalizarPasta(pastaLocal), base = pastaInstalacao;
    std::ranges::replace(local, L'/', L'\\');
    std::ranges::replace(base, L'/', L'\\');
    const std::wstring nome = L"a pasta local " + local;
    if (local.empty()) {
        motivo = L"config.txt não informa a pasta local.";
    } else if (NomeiaVariavel(local)) {
        motivo = nome + L" nomeia uma variável: é de cada usuário, criada no primeiro uso.";
    } else if (Maiusculas(local) == Maiusculas(base)) {
        motivo = nome + L" é a própria pasta de instalação, que só administradores alteram: os "
                        L"usuários não poderão atualizar os módulos nela.";
    } else if (local.size() <= base.size() || Maiusculas(local.substr(0, base.size())) != Maiusculas(base)) {
        motivo = nome + L" não fica dentro da pasta de instalação: suas permissões ficam como estão.";
    } else {
        // Every name below the installation folder, the trailing backslash's empty one aside.
        const std::wstring_view resto = std::wstring_view(local).substr(base.size(), local.size() - base.size() - 1);
        bool literal = true;
        for (std::size_t inicio = 0; literal;) {
            const std::size_t fim = std::min(resto.find(L'\\', inicio), resto.size());
            literal = NomeLiteral(resto.substr(inicio, fim - inicio));
            if (fim == resto.size()) break;
            inicio = fim + 1;
        }
        if (literal)
            return ListaDeAcesso{local, true,
                                 editoresConfiaveis ? Sddl({kSoHerdada}) : Sddl({kSoHerdada, kUsuariosAlteramODeDentro})};
        motivo = nome + L" tem um nome que o Windows não usa como escrito: suas permissões ficam como estão.";
    }
    return std::nullopt;
}

std::wstring PastaLocalDoConfig(std::string_view bytes) {
    config::LeitorLinhas linhas(std::make_unique<FonteDeTexto>(bytes));
    return linhas.LerLinha();
}

}  // namespace pacote

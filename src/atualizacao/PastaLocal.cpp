#include "atualizacao/PastaLocal.h"

#include <algorithm>
#include <cwctype>

#include "atualizacao/ConfiancaDaPasta.h"
#include "platform/Caminhos.h"
#include "platform/Texto.h"

namespace {

bool Separador(wchar_t c) { return c == L'\\' || c == L'/'; }

std::size_t ProximoSeparador(std::wstring_view texto, std::size_t desde) {
    const std::size_t i = texto.find_first_of(L"\\/", desde);
    return i == std::wstring_view::npos ? texto.size() : i;
}

// Where the first %NAME% of the text begins; npos when there is none. A '%' that opens no
// name may close one, as the system reads it.
std::size_t PrimeiraReferencia(std::wstring_view texto) {
    for (std::size_t abre = texto.find(L'%'); abre != std::wstring_view::npos;) {
        const std::size_t fecha = texto.find(L'%', abre + 1);
        if (fecha == std::wstring_view::npos) break;
        const std::wstring_view nome = texto.substr(abre + 1, fecha - abre - 1);
        if (!nome.empty() && nome.find_first_of(L"\\/") == std::wstring_view::npos) return abre;
        abre = fecha;
    }
    return std::wstring_view::npos;
}

// Length of the drive ("C:\") or share ("\\servidor\pasta\") that a path begins with; 0 when
// it begins with neither.
std::size_t TamanhoDaRaiz(std::wstring_view caminho) {
    if (caminho.size() >= 3 && std::iswalpha(caminho[0]) && caminho[1] == L':' && Separador(caminho[2]))
        return 3;
    if (caminho.size() < 2 || !Separador(caminho[0]) || !Separador(caminho[1])) return 0;
    const std::size_t fimServidor = ProximoSeparador(caminho, 2);
    if (fimServidor == 2 || fimServidor == caminho.size()) return 0;
    const std::size_t fimCompartilhamento = ProximoSeparador(caminho, fimServidor + 1);
    if (fimCompartilhamento == fimServidor + 1) return 0;
    return std::min(fimCompartilhamento + 1, caminho.size());
}

std::size_t SemSeparadoresNoFim(std::wstring_view caminho) {
    std::size_t n = caminho.size();
    while (n > 0 && Separador(caminho[n - 1])) --n;
    return n;
}

std::wstring Recusa(const std::wstring& motivo) {
    return L"A pasta local não pode ser usada: " + motivo;
}

// Opens a level; one that is there and cannot be opened leaves the reason to refuse it.
std::unique_ptr<plataforma::PastaAberta> Abrir(plataforma::DescritoresDeSeguranca& descritores,
                                               const std::wstring& pasta, std::wstring& motivo) {
    try {
        return descritores.AbrirPasta(pasta);
    } catch (const plataforma::ErroES& erro) {
        motivo = L"não foi possível abrir " + pasta + L" (" + plataforma::MensagemDe(erro) + L").";
        return nullptr;
    }
}

bool MesmoNome(const std::wstring& nome, const wchar_t* outro) {
    std::size_t i = 0;
    for (; i < nome.size() && outro[i] != L'\0'; ++i)
        if (std::towupper(nome[i]) != std::towupper(outro[i])) return false;
    return i == nome.size() && outro[i] == L'\0';
}

// What the token and the profile give instead of the environment: USERNAME the token's account
// (no folder below), the others a folder below the profile.
constexpr const wchar_t* kDoUsuario[][2] = {
    {L"USERNAME", nullptr},
    {L"USERPROFILE", L""},
    {L"LOCALAPPDATA", L"\\AppData\\Local"},
    {L"APPDATA", L"\\AppData\\Roaming"},
};

// A variable's value for a machine policy; empty when no source the user cannot set has one
// (a token or profile that cannot be read gives none either).
std::wstring DaMaquina(plataforma::Ambiente& ambiente, const std::wstring& nome) {
    for (const auto& [variavel, abaixo] : kDoUsuario) {
        if (!MesmoNome(nome, variavel)) continue;
        if (abaixo == nullptr) return ambiente.NomeDoUsuario();
        std::wstring perfil = ambiente.PastaDoPerfil();
        if (!perfil.empty()) perfil += abaixo;
        return perfil;
    }
    return ambiente.VariavelDaMaquina(nome);
}

}  // namespace

std::wstring ExpandirPasta(plataforma::Ambiente& ambiente, const std::wstring& linha, config::Origem origem) {
    if (origem != config::Origem::PoliticaDaMaquina) return ambiente.ExpandirVariaveis(linha);
    // As the system expands variables: a '%' that opens no name with a value is kept, and may
    // close one; a value put in is not looked at again.
    std::wstring expandida;
    std::size_t copiada = 0;  // how much of the line is in expandida
    for (std::size_t abre = linha.find(L'%'); abre != std::wstring::npos;) {
        const std::size_t fecha = linha.find(L'%', abre + 1);
        if (fecha == std::wstring::npos) break;
        const std::wstring valor =
            fecha > abre + 1 ? DaMaquina(ambiente, linha.substr(abre + 1, fecha - abre - 1)) : std::wstring();
        if (valor.empty()) {
            abre = fecha;
            continue;
        }
        expandida.append(linha, copiada, abre - copiada).append(valor);
        copiada = fecha + 1;
        abre = linha.find(L'%', copiada);
    }
    return expandida.append(linha, copiada);
}

bool NomeiaVariavel(std::wstring_view texto) {
    return PrimeiraReferencia(texto) != std::wstring_view::npos;
}

bool ComecaComVariavel(std::wstring_view texto) { return PrimeiraReferencia(texto) == 0; }

bool CaminhoCompleto(std::wstring_view caminho) {
    const std::size_t raiz = TamanhoDaRaiz(caminho);
    if (raiz == 0 || NomeiaVariavel(caminho)) return false;
    for (std::size_t inicio = raiz; inicio < caminho.size();) {
        const std::size_t fim = ProximoSeparador(caminho, inicio);
        const std::wstring_view nome = caminho.substr(inicio, fim - inicio);
        const bool ultimo = fim == caminho.size();
        if ((nome.empty() && !ultimo) || nome == L"." || nome == L".." ||
            nome.find_first_of(L"<>:\"|?*") != std::wstring_view::npos)
            return false;
        inicio = fim + 1;
    }
    return true;
}

bool LinhaIncompleta(std::wstring_view linha, std::wstring_view expandida) {
    return NomeiaVariavel(linha) && !CaminhoCompleto(expandida);
}

std::vector<NivelDaPasta> NiveisDaPasta(plataforma::Ambiente& ambiente, const std::wstring& linha,
                                        config::Origem origem) {
    const std::wstring expandida = ExpandirPasta(ambiente, linha, origem);
    if (!CaminhoCompleto(expandida)) return {};

    // What the system or the profile owns ends where the variable's own folder ends: the
    // expansion of a variable that makes up the line's first name and is a full path by
    // itself, or else the folders typed before the name holding the first variable. All of a
    // line without variables is the administrator's.
    std::size_t fimDoQueEDoSistema = std::wstring::npos;
    if (const std::size_t referencia = PrimeiraReferencia(linha); referencia != std::wstring::npos) {
        const std::size_t inicioDoNome = linha.find_last_of(L"\\/", referencia) + 1;  // npos + 1 == 0
        std::wstring doSistema = ExpandirPasta(ambiente, linha.substr(0, inicioDoNome), origem);
        if (inicioDoNome == 0) {
            const std::wstring primeiroNome =
                ExpandirPasta(ambiente, linha.substr(0, ProximoSeparador(linha, referencia)), origem);
            if (CaminhoCompleto(primeiroNome)) doSistema = primeiroNome;
        }
        fimDoQueEDoSistema = SemSeparadoresNoFim(doSistema);
    }

    std::wstring pasta = plataforma::PastaDe(expandida);
    std::ranges::replace(pasta, L'/', L'\\');
    std::vector<NivelDaPasta> niveis;
    for (std::size_t fim = pasta.find(L'\\', TamanhoDaRaiz(pasta)); fim != std::wstring::npos;
         fim = pasta.find(L'\\', fim + 1))
        niveis.push_back({pasta.substr(0, fim + 1), fim > fimDoQueEDoSistema});
    return niveis;
}

PastaLocalPreparada PrepararPastaLocal(plataforma::Ambiente& ambiente, plataforma::DescritoresDeSeguranca& descritores,
                                       const std::wstring& linha, config::Origem origem, NiveisQueFaltam faltam,
                                       ArquivosAoLado aoLado) {
    PastaLocalPreparada preparada{ExpandirPasta(ambiente, linha, origem), {}, false, {}};
    if (LinhaIncompleta(linha, preparada.pasta)) {
        preparada.incompleta = true;
        preparada.recusa = Recusa(preparada.pasta + L" não é um caminho completo.");
        return preparada;
    }
    const bool criar = faltam == NiveisQueFaltam::Criar && NomeiaVariavel(linha);
    const std::vector<NivelDaPasta> niveis = NiveisDaPasta(ambiente, linha, origem);
    // The folder that holds the level being judged: the drive or share for the first one.
    std::wstring nomeDoPai =
        niveis.empty() ? L"" : niveis.front().pasta.substr(0, TamanhoDaRaiz(niveis.front().pasta));
    std::unique_ptr<plataforma::PastaAberta> raiz;  // opened only when its first level is a link
    std::wstring motivo;
    for (const NivelDaPasta& nivel : niveis) {
        std::unique_ptr<plataforma::PastaAberta> aberta = Abrir(descritores, nivel.pasta, motivo);
        if (!aberta && motivo.empty() && criar) {
            // One that somebody else made meanwhile is judged below like any folder found there.
            descritores.CriarPastaPrivada(nivel.pasta);
            aberta = Abrir(descritores, nivel.pasta, motivo);
        }
        // The loader takes a DLL from a program's own folder first: with the publisher check on,
        // the folder the modules start from is judged as a level of the user's own, whoever made it.
        const bool dosModulos = aoLado == ArquivosAoLado::SoDeConfianca && &nivel == &niveis.back();
        if (aberta && (nivel.propria || dosModulos)) {
            motivo = MotivoContraPastaPropria(nivel.pasta, *aberta);
            if (!motivo.empty() && !nivel.propria) {
                motivo += L" Com editores confiáveis, ninguém mais pode pôr arquivos na pasta dos módulos.";
                preparada.evento = eventos::IdDoEvento::PastaLocalAbertaAOutros;
            }
        } else if (aberta && aberta->PontoDeReparse()) {
            if (preparada.retidas.empty()) raiz = Abrir(descritores, nomeDoPai, motivo);
            const plataforma::PastaAberta* pai =
                preparada.retidas.empty() ? raiz.get() : preparada.retidas.back().get();
            if (motivo.empty()) motivo = MotivoContraPassagem(nivel.pasta, *aberta, nomeDoPai, pai);
        }
        if (!motivo.empty()) {
            preparada.recusa = Recusa(motivo);
            preparada.retidas.clear();
            break;
        }
        // A level missing for good: the copy into it fails as it would for any missing folder.
        if (!aberta) break;
        preparada.retidas.push_back(std::move(aberta));
        nomeDoPai = nivel.pasta;
    }
    return preparada;
}

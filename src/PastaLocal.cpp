#include "PastaLocal.h"

#include <algorithm>
#include <cwctype>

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

// Whether a folder with that owner can hold programs that this user starts.
bool DonoConfiavel(plataforma::DonoDaPasta dono) {
    using plataforma::DonoDaPasta;
    return dono == DonoDaPasta::Usuario || dono == DonoDaPasta::Sistema ||
           dono == DonoDaPasta::Administradores;
}

std::wstring Recusa(const std::wstring& motivo) {
    return L"A pasta local não pode ser usada: " + motivo;
}

}  // namespace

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

std::vector<NivelDaPasta> NiveisDaPasta(plataforma::Sistema& sistema, const std::wstring& linha) {
    const std::size_t referencia = PrimeiraReferencia(linha);
    if (referencia == std::wstring::npos) return {};
    const std::wstring expandida = sistema.ExpandirVariaveis(linha);
    if (!CaminhoCompleto(expandida)) return {};

    // What the system or the profile owns ends where the variable's own folder ends: the
    // expansion of a variable that makes up the line's first name and is a full path by
    // itself, or else the folders typed before the name holding the first variable.
    const std::size_t inicioDoNome = linha.find_last_of(L"\\/", referencia) + 1;  // npos + 1 == 0
    std::wstring doSistema = sistema.ExpandirVariaveis(linha.substr(0, inicioDoNome));
    if (inicioDoNome == 0) {
        const std::wstring primeiroNome =
            sistema.ExpandirVariaveis(linha.substr(0, ProximoSeparador(linha, referencia)));
        if (CaminhoCompleto(primeiroNome)) doSistema = primeiroNome;
    }
    const std::size_t fimDoQueEDoSistema = SemSeparadoresNoFim(doSistema);

    std::wstring pasta = plataforma::PastaDe(expandida);
    std::ranges::replace(pasta, L'/', L'\\');
    std::vector<NivelDaPasta> niveis;
    for (std::size_t fim = pasta.find(L'\\', TamanhoDaRaiz(pasta)); fim != std::wstring::npos;
         fim = pasta.find(L'\\', fim + 1))
        niveis.push_back({pasta.substr(0, fim + 1), fim > fimDoQueEDoSistema});
    return niveis;
}

PastaLocalPreparada PrepararPastaLocal(plataforma::Sistema& sistema, const std::wstring& linha) {
    PastaLocalPreparada preparada{sistema.ExpandirVariaveis(linha), {}};
    for (const NivelDaPasta& nivel : NiveisDaPasta(sistema, linha)) {
        // One that somebody else made meanwhile is judged below like any folder found there.
        if (!sistema.PastaExiste(nivel.pasta) && !sistema.CriarPastaPrivada(nivel.pasta) &&
            !sistema.PastaExiste(nivel.pasta))
            break;
        if (!nivel.verificarDono) continue;
        plataforma::DonoDaPasta dono;
        try {
            dono = sistema.LerDonoDaPasta(nivel.pasta);
        } catch (const plataforma::ErroES& erro) {
            preparada.recusa = Recusa(L"não foi possível saber a quem pertence " + nivel.pasta + L" (" +
                                      plataforma::MensagemDe(erro) + L").");
            break;
        }
        if (dono == plataforma::DonoDaPasta::Ausente) break;  // removed meanwhile
        if (!DonoConfiavel(dono)) {
            preparada.recusa = Recusa(nivel.pasta +
                                      L" pertence a outro usuário, não a você, ao sistema ou aos "
                                      L"administradores.");
            break;
        }
    }
    return preparada;
}

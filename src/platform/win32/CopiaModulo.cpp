#include "platform/win32/CopiaModulo.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Prazo.h"
#include "platform/Sincronia.h"
#include "platform/ServidorInalcancavel.h"
#include "platform/win32/AssinaturaWin32.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

namespace {

std::uint64_t Tamanho(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// The same size and the very same last-write time: the file was not changed in between.
bool Intacto(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return Tamanho(a) == Tamanho(b) && CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

// Whether the path still names the version that was read: an open handle keeps reading the
// old file after a new version was renamed over it.
bool CaminhoAindaE(const std::wstring& caminho, const BY_HANDLE_FILE_INFORMATION& lido) {
    WIN32_FILE_ATTRIBUTE_DATA agora{};
    if (!GetFileAttributesExW(caminho.c_str(), GetFileExInfoStandard, &agora)) return false;
    return agora.nFileSizeHigh == lido.nFileSizeHigh && agora.nFileSizeLow == lido.nFileSizeLow &&
           CompareFileTime(&agora.ftLastWriteTime, &lido.ftLastWriteTime) == 0;
}

// How the copy ended, as Windows put it: the code of the step that failed.
struct Fim {
    DWORD erro = ERROR_SUCCESS;
    bool origemMudou = false;
    std::wstring afastado{};  // where a running destino was set aside
    std::optional<Assinatura> assinatura{};
    bool recusada = false;
    std::unique_ptr<ProgramaRetido> retido{};  // the checked file in place, held
};

// The source changed while it was read.
Fim OrigemMudou() { return {ERROR_FILE_INVALID, true}; }

// The error of the call that just failed; one that set no code still counts as a failure.
DWORD UltimoErro() {
    const DWORD erro = GetLastError();
    return erro == ERROR_SUCCESS ? ERROR_GEN_FAILURE : erro;
}

// antesDeColocar, when set, may still refuse the finished copy its place (it was given up).
Fim Copiar(const std::wstring& origemDada, const std::wstring& destino, bool sobrescrever,
           const ProgressoCopia& progresso, const AceitarAssinatura& aceitar,
           const std::function<bool()>& antesDeColocar = {}) {
    const std::wstring origem = CaminhoEstendido(origemDada);
    // A folder is no program, and opening one only answers "access denied", which is not a
    // lock worth waiting for.
    const DWORD atributosDaOrigem = GetFileAttributesW(origem.c_str());
    if (atributosDaOrigem == INVALID_FILE_ATTRIBUTES) return {UltimoErro()};
    if (atributosDaOrigem & FILE_ATTRIBUTE_DIRECTORY) return {ERROR_ACCESS_DENIED};  // what opening one answers

    // Nobody may write to the server copy while it is read, but others may read it, and an
    // administrator may rename a new version over it: that is seen at the end.
    DonoArquivo fonte;
    if (const DWORD erro = RepetirEnquantoTravado([&]() -> DWORD {
            fonte = DonoArquivo(CreateFileW(origem.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
            return fonte ? ERROR_SUCCESS : UltimoErro();
        }))
        return {erro};
    BY_HANDLE_FILE_INFORMATION antes{};
    if (!GetFileInformationByHandle(fonte.get(), &antes)) return {UltimoErro()};
    const std::uint64_t total = Tamanho(antes);

    SubstituicaoDeArquivo copia(destino, CopiaDeModulo(sobrescrever));
    if (const DWORD erro = copia.Criar()) return {erro};

    const std::unique_ptr<char[]> bloco(new char[kBlocoDeCopia]);
    std::uint64_t copiados = 0, descarregados = 0;
    if (progresso) progresso(0, total);
    for (;;) {
        DWORD lidos = 0;
        if (!ReadFile(fonte.get(), bloco.get(), static_cast<DWORD>(kBlocoDeCopia), &lidos, nullptr))
            return {UltimoErro()};
        if (lidos == 0) break;
        copiados += lidos;
        // It grew: an administrator is replacing it.
        if (copiados > total) return OrigemMudou();
        if (const DWORD erro = EscreverTudo(copia.get(), {bloco.get(), lidos})) return {erro};
        // The disk works along with the copy, so the progress shown is the work still to do,
        // and the flush before the replace has little left.
        if (copiados - descarregados >= kDescargaACada) {
            if (!FlushFileBuffers(copia.get())) return {UltimoErro()};
            descarregados = copiados;
        }
        if (progresso) progresso(copiados, total);
    }

    // The same version from start to end, all of it, before it takes the old one's place.
    BY_HANDLE_FILE_INFORMATION depois{};
    if (!GetFileInformationByHandle(fonte.get(), &depois)) return {UltimoErro()};
    if (copiados != total || !Intacto(antes, depois) || !CaminhoAindaE(origem, antes))
        return OrigemMudou();
    LARGE_INTEGER escrito{};
    if (!SetFileTime(copia.get(), nullptr, nullptr, &antes.ftLastWriteTime) ||
        !GetFileSizeEx(copia.get(), &escrito))
        return {UltimoErro()};
    if (static_cast<std::uint64_t>(escrito.QuadPart) != total) return {ERROR_WRITE_FAULT};
    fonte.Fechar();
    // Checked through a handle that nobody may write through while it is open; the same
    // handle then renames it into place and is held until the start, so that what was
    // checked is what starts.
    std::optional<Assinatura> assinatura;
    if (aceitar) {
        if (const DWORD erro = copia.Reter()) return {erro};
        assinatura = VerificarAssinatura(copia.get(), copia.Caminho());
        if (!aceitar(*assinatura)) {
            const DWORD codigo = assinatura->falha ? assinatura->falha.codigo
                                                   : static_cast<DWORD>(TRUST_E_SUBJECT_NOT_TRUSTED);
            return {codigo, false, {}, std::move(assinatura), true};
        }
    }
    if (antesDeColocar && !antesDeColocar()) return {ERROR_OPERATION_ABORTED};
    const DWORD erro = copia.Colocar();
    Fim fim{erro, false, copia.Afastado(), std::move(assinatura)};
    if (erro == ERROR_SUCCESS && fim.assinatura) fim.retido = ProgramaRetidoPor(copia.Levar(), CaminhoEstendido(destino));
    return fim;
}

ResultadoCopia Resultado(Fim fim) {
    return {.falha = FalhaDoSistema(fim.erro),
            .origemMudou = fim.origemMudou,
            .postaDeLado = std::move(fim.afastado),
            .abandonada = false,
            .assinatura = std::move(fim.assinatura),
            .recusada = fim.recusada,
            .retido = std::move(fim.retido)};
}

// A copy on a thread of the process's deadline threads, watched by the caller's: the caller
// hears the progress, lets its window run, and gives the copy up when the source has given
// nothing for a while. Shared by both threads, so that whichever ends last frees it.
struct CopiaVigiada {
    std::wstring origem, destino;
    bool sobrescrever = false;
    AceitarAssinatura aceitar;  // owns what it uses: it may run after the caller has gone
    std::atomic<std::uint64_t> copiados{0}, total{0};
    std::atomic<bool> comecou{false};  // the source was opened and its size is known
    // Copiando until one side moves it on: the caller to Abandonada, the copying thread to
    // Colocando (it puts the copy in place) or Terminada (it is leaving). Only one wins.
    enum Situacao : int { Copiando, Abandonada, Colocando, Terminada };
    std::atomic<int> situacao{Copiando};
    bool Passar(Situacao para) {
        int copiando = Copiando;
        return situacao.compare_exchange_strong(copiando, para);
    }
    // The thread that copies, while it does: a read stuck on it is cancelled through this,
    // under exclusao, so that it never cancels what the thread runs after the copy.
    ExclusaoMutua exclusao;
    DonoHandle linha;
    Fim fim{};  // written by the copying thread before it ends
};

// Thrown through the copy loop once the copy was given up: the new file goes with the unwinding.
struct CopiaDesistida {};

// The copying thread's part.
void CopiarVigiada(CopiaVigiada& vigiada) {
    {
        const std::lock_guard trava(vigiada.exclusao);
        if (vigiada.situacao == CopiaVigiada::Abandonada) return;
        vigiada.linha = DonoHandle(OpenThread(THREAD_TERMINATE, FALSE, GetCurrentThreadId()));
    }
    const ProgressoCopia anotar = [&vigiada](std::uint64_t copiados, std::uint64_t total) {
        if (vigiada.situacao == CopiaVigiada::Abandonada) throw CopiaDesistida{};
        vigiada.total = total;
        vigiada.copiados = copiados;
        vigiada.comecou = true;
    };
    const auto colocar = [&vigiada] { return vigiada.Passar(CopiaVigiada::Colocando); };
    try {
        vigiada.fim = Copiar(vigiada.origem, vigiada.destino, vigiada.sobrescrever, anotar, vigiada.aceitar, colocar);
    } catch (const CopiaDesistida&) {
        vigiada.fim = {ERROR_OPERATION_ABORTED};
    } catch (...) {
        vigiada.fim = {ERROR_NOT_ENOUGH_MEMORY};
    }
    const std::lock_guard trava(vigiada.exclusao);
    vigiada.Passar(CopiaVigiada::Terminada);
    vigiada.linha.Fechar();
}

// Waits for the copying thread, passing its progress on and calling enquantoEspera every
// kAtenderDuranteACopia; gives the copy up when nothing moved for paciencia.parada.
ResultadoCopia CopiarComPaciencia(const std::wstring& origem, const std::wstring& destino, bool sobrescrever,
                                  const ProgressoCopia& progresso, const PacienciaDaCopia& paciencia,
                                  const AceitarAssinatura& aceitar) {
    auto vigiada = std::make_shared<CopiaVigiada>();
    vigiada->origem = origem;
    vigiada->destino = destino;
    vigiada->sobrescrever = sobrescrever;
    vigiada->aceitar = aceitar;
    std::uint64_t visto = 0;
    bool comecou = false;
    const auto andou = [&] {
        if (!vigiada->comecou) return false;
        const std::uint64_t copiados = vigiada->copiados, total = vigiada->total;
        if (comecou && copiados == visto) return false;
        comecou = true;
        visto = copiados;
        if (progresso) progresso(copiados, total);
        return true;
    };
    // A read that Windows can cancel ends now, and its thread removes the new file; one stuck
    // for good is left behind: the new file was marked to go when its handle closes, at the
    // latest when the process ends, and the thread never puts it in place.
    const auto desistir = [&vigiada] {
        const std::lock_guard trava(vigiada->exclusao);
        if (!vigiada->Passar(CopiaVigiada::Abandonada)) return false;
        if (vigiada->linha) CancelSynchronousIo(vigiada->linha.get());
        return true;
    };
    const bool terminou = LinhasDoProcesso().Executar([vigiada] { CopiarVigiada(*vigiada); },
                                                      {.prazo = paciencia.parada,
                                                       .atenderACada = kAtenderDuranteACopia,
                                                       .enquantoEspera = paciencia.enquantoEspera,
                                                       .andou = andou,
                                                       .desistir = desistir});
    if (!terminou) return {.falha = FalhaDoPrazo(paciencia.parada), .abandonada = true};
    andou();
    return Resultado(std::move(vigiada->fim));
}

}  // namespace

ResultadoCopia CopiarModulo(const std::wstring& origem, const std::wstring& destino,
                            bool sobrescrever, const ProgressoCopia& progresso,
                            const PacienciaDaCopia& paciencia, const AceitarAssinatura& aceitar) {
    // Named as the caller named destino, without the prefix that lifts the length limit.
    const auto comoDado = [&](std::wstring caminho) {
        const std::wstring estendido = CaminhoEstendido(destino);
        if (caminho.starts_with(estendido)) caminho = destino + caminho.substr(estendido.size());
        return caminho;
    };
    if (paciencia.parada > std::chrono::milliseconds::zero()) {
        ResultadoCopia feita = CopiarComPaciencia(origem, destino, sobrescrever, progresso, paciencia, aceitar);
        feita.postaDeLado = comoDado(feita.postaDeLado);
        return feita;
    }
    ResultadoCopia feita = Resultado(Copiar(origem, destino, sobrescrever, progresso, aceitar));
    feita.postaDeLado = comoDado(feita.postaDeLado);
    return feita;
}

}  // namespace plataforma::win32

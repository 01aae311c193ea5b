#include "platform/win32/TravaDeAtualizacao.h"

#include <windows.h>

#include <cstdint>

#include "platform/ArquivoComum.h"
#include "platform/Caminhos.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

namespace {

// The record at the start of the file: bytes copied and the whole size.
using Registro = std::uint64_t[2];

// The holder's access and sharing: others may read the record, nobody else may hold it.
constexpr DWORD kAcessoDoDono = GENERIC_READ | GENERIC_WRITE | DELETE;
constexpr DWORD kPartilhaDoDono = FILE_SHARE_READ;

// A step that fails briefly is tried again this many times, this far apart: a lock file whose
// holder has just let it go stays, marked for deletion, while a waiter still reads it, and
// nothing can open it for that moment.
constexpr int kTentativasBreves = 10;
constexpr DWORD kPausaBreveMs = 10;

class TravaWin32 : public TravaDeArquivo {
public:
    explicit TravaWin32(DonoArquivo arquivo) : arquivo_(std::move(arquivo)) {}

    void Anotar(AndamentoDaCopia andamento) override {
        const Registro registro = {andamento.copiados, andamento.total};
        OVERLAPPED noInicio{};
        DWORD escritos = 0;
        WriteFile(arquivo_.get(), registro, sizeof registro, &escritos, &noInicio);
    }

private:
    DonoArquivo arquivo_;
};

// What the holder last recorded, as it stands; 0 of 0 when there is nothing whole to read.
AndamentoDaCopia LerAndamento(HANDLE arquivo) {
    Registro registro = {};
    DWORD lidos = 0;
    OVERLAPPED noInicio{};
    if (!ReadFile(arquivo, registro, sizeof registro, &lidos, &noInicio) || lidos != sizeof registro)
        return {};
    return {registro[0], registro[1]};
}

struct Passo {
    TentativaDeTrava tentativa;
    bool breve = false;  // worth another try in a moment
};

Passo Obtida(DonoArquivo arquivo) {
    return {{TentativaDeTrava::Situacao::Obtida, std::make_unique<TravaWin32>(std::move(arquivo)), {}}};
}

// A lock that cannot be used; after an error that passes (the file gone or marked for deletion
// meanwhile, a scanner's brief open) it is worth another try.
Passo Falhou(DWORD erro) {
    return {{}, erro == ERROR_ACCESS_DENIED || erro == ERROR_FILE_NOT_FOUND || erro == ERROR_SHARING_VIOLATION};
}

// Nothing is truncated or marked for deletion before it is known to be ours: a file this call
// created, or one it opened without following a link and found, through that handle, to be a
// plain file under one name. The holder's handle is then opened from that checked handle, not
// from the name again.
Passo TentarUmaVez(const std::wstring& caminho) {
    DonoArquivo nova(CreateFileW(caminho.c_str(), kAcessoDoDono, kPartilhaDoDono, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE |
                                     FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr));
    if (nova) return Obtida(std::move(nova));  // made here: ours
    DWORD erro = GetLastError();
    if (erro != ERROR_FILE_EXISTS && erro != ERROR_ALREADY_EXISTS && erro != ERROR_ACCESS_DENIED)
        return Falhou(erro);

    // Read access shared with everyone: it stands in nobody's way, and a held lock lets it in.
    const DonoArquivo vista(CreateFileW(caminho.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!vista) return Falhou(GetLastError());
    // A folder, a link, another file's second name: not a lock, and never touched.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(vista.get(), &info) ||
        !ArquivoComumDeUmNome(info.dwFileAttributes, info.nNumberOfLinks))
        return {};

    // Opened again from the checked handle, so it is that very file, and only now with
    // delete-on-close. (Marking it for deletion through the handle instead would make every
    // later open fail as "delete pending" rather than answer the sharing violation that tells
    // a waiter the lock is held.)
    DonoArquivo tomada(ReOpenFile(vista.get(), kAcessoDoDono, kPartilhaDoDono, FILE_FLAG_DELETE_ON_CLOSE));
    if (tomada) {
        // Left by a holder that died with the machine: its record is nobody's progress.
        SetEndOfFile(tomada.get());
        return Obtida(std::move(tomada));
    }
    erro = GetLastError();
    if (erro == ERROR_SHARING_VIOLATION)
        return {{TentativaDeTrava::Situacao::Ocupada, nullptr, LerAndamento(vista.get())}};
    // Anything else is a lock that cannot be used: a folder without rights to write, a file
    // that others' rights keep from this user.
    return Falhou(erro);
}

// A folder's change notification, closed with its own call.
struct TraitsAviso {
    using Tipo = HANDLE;
    static HANDLE Nenhum() { return INVALID_HANDLE_VALUE; }
    static void Fechar(HANDLE h) { ::FindCloseChangeNotification(h); }
};
using DonoAviso = Dono<TraitsAviso>;

// The notification only wakes the waiter, who then looks at the lock through TentarTravar's
// own checks: a folder planted in the way can at worst wake it too often or never, and the
// wait's timeout keeps it looking as before.
class VigiaWin32 : public VigiaDeTrava {
public:
    explicit VigiaWin32(DonoAviso aviso) : aviso_(std::move(aviso)) {}

    void Aguardar(std::chrono::milliseconds duracao) override {
        const auto ms = static_cast<DWORD>(duracao.count());
        if (!aviso_) {
            Sleep(ms);
            return;
        }
        switch (WaitForSingleObject(aviso_.get(), ms)) {
        case WAIT_TIMEOUT:
            return;
        case WAIT_OBJECT_0:
            // Armed again before the caller looks at the lock, so that a change after that
            // look is not missed; a notification that cannot be armed leaves the timeout.
            if (!FindNextChangeNotification(aviso_.get())) aviso_.Fechar();
            return;
        default:
            aviso_.Fechar();
            Sleep(ms);
        }
    }

private:
    DonoAviso aviso_;
};

}  // namespace

std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava) {
    const std::wstring pasta = CaminhoEstendido(PastaDe(caminhoDaTrava));
    return std::make_unique<VigiaWin32>(
        DonoAviso(FindFirstChangeNotificationW(pasta.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME)));
}

TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) {
    const std::wstring caminho = CaminhoEstendido(caminhoDaTrava);
    for (int tentativa = 1;; ++tentativa) {
        Passo passo = TentarUmaVez(caminho);
        if (!passo.breve || tentativa == kTentativasBreves) return std::move(passo.tentativa);
        Sleep(kPausaBreveMs);
    }
}

}  // namespace plataforma::win32

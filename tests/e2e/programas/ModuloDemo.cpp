// Stand-in for a module of the suite. On start it appends the command line it received,
// exactly as GetCommandLineW gives it, as one UTF-8 line to "<its own path>.linha.txt".
//   ZARPAR_MODULO_SEM_JANELA=1   exit at once (code 0) after recording
//   ZARPAR_MODULO_ESPERA_MS=N    stay alive N ms without a window, then exit
//   ZARPAR_MODULO_SEGURAR=path   before recording, open that file for reading (others may
//                                only read it) and hold it until the program ends; exit
//                                with 1, recording nothing, when it cannot be opened
//   ZARPAR_MODULO_IMAGEM=1       also append, to "<exe>.imagem.txt", the byte at offset 0x4E
//                                of its own image in memory (the DOS stub's text), in hex:
//                                what the loader mapped, whatever the file holds by then
//   otherwise                    show a window titled with its file name that shows the
//                                name and the command line, until it is closed; when the
//                                session ends it appends "WM_ENDSESSION" to "<exe>.sessao.txt"
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

std::wstring CaminhoProprio() {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (n < caminho.size()) {
            caminho.resize(n);
            return caminho;
        }
        caminho.resize(caminho.size() * 2);
    }
}

std::string Utf8(const std::wstring& texto) {
    if (texto.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr,
                                0, nullptr, nullptr);
    std::string saida(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), saida.data(), n,
                        nullptr, nullptr);
    return saida;
}

// Appends one line; retries briefly when another instance has the file open.
void RegistrarLinha(const std::wstring& arquivo, const std::wstring& linha) {
    std::string bytes = Utf8(linha) + "\n";
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        HANDLE h = CreateFileW(arquivo.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD escritos = 0;
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr);
            CloseHandle(h);
            return;
        }
        Sleep(20);
    }
}

std::wstring Variavel(const wchar_t* nome) {
    wchar_t valor[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableW(nome, valor, MAX_PATH);
    return (n > 0 && n < MAX_PATH) ? std::wstring(valor, n) : std::wstring();
}

LRESULT CALLBACK ProcJanela(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE: {
        HWND texto = GetDlgItem(janela, 1);
        if (texto) MoveWindow(texto, 8, 8, LOWORD(lp) - 16, HIWORD(lp) - 16, TRUE);
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) DestroyWindow(janela);
        return 0;
    case WM_ENDSESSION:
        if (wp) RegistrarLinha(CaminhoProprio() + L".sessao.txt", L"WM_ENDSESSION");
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(janela, msg, wp, lp);
    }
}

int MostrarJanela(HINSTANCE instancia, const std::wstring& nome, const std::wstring& linha) {
    WNDCLASSW classe{};
    classe.lpfnWndProc = ProcJanela;
    classe.hInstance = instancia;
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    classe.lpszClassName = L"ZarparModuloDemo";
    RegisterClassW(&classe);

    HWND janela = CreateWindowExW(0, classe.lpszClassName, nome.c_str(), WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 640, 240, nullptr, nullptr,
                                  instancia, nullptr);
    if (!janela) return 1;
    std::wstring conteudo = L"Módulo de demonstração: " + nome +
                            L"\r\n\r\nLinha de comando recebida:\r\n" + linha;
    HWND texto = CreateWindowExW(0, L"STATIC", conteudo.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 8, 8, 600, 180, janela, reinterpret_cast<HMENU>(1), instancia,
                                 nullptr);
    HFONT fonte = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    SendMessageW(texto, WM_SETFONT, reinterpret_cast<WPARAM>(fonte), TRUE);
    ShowWindow(janela, SW_SHOWNORMAL);
    UpdateWindow(janela);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DeleteObject(fonte);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instancia, HINSTANCE, PWSTR, int) {
    const std::wstring linha = GetCommandLineW();
    const std::wstring caminho = CaminhoProprio();
    const std::wstring segurar = Variavel(L"ZARPAR_MODULO_SEGURAR");
    if (!segurar.empty()) {
        // Held, not closed: the handle goes with the process.
        if (CreateFileW(segurar.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                        nullptr) == INVALID_HANDLE_VALUE)
            return 1;
    }
    RegistrarLinha(caminho + L".linha.txt", linha);
    if (Variavel(L"ZARPAR_MODULO_IMAGEM") == L"1") {
        wchar_t hex[3];
        std::swprintf(hex, 3, L"%02X", reinterpret_cast<const unsigned char*>(instancia)[0x4E]);
        RegistrarLinha(caminho + L".imagem.txt", hex);
    }

    if (Variavel(L"ZARPAR_MODULO_SEM_JANELA") == L"1") return 0;
    std::wstring espera = Variavel(L"ZARPAR_MODULO_ESPERA_MS");
    if (!espera.empty()) {
        Sleep(static_cast<DWORD>(std::wcstoul(espera.c_str(), nullptr, 10)));
        return 0;
    }
    return MostrarJanela(instancia, caminho.substr(caminho.find_last_of(L"\\/") + 1), linha);
}

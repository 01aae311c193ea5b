// A scratch folder per test, in the build tree, and the small file helpers the Win32 tests
// of files share.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "CaminhosDeTeste.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SistemaWin32.h"

// A fresh scratch folder per test, ending with a backslash.
class PastaDeTeste : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it before using pasta_. Nothing is removed
    // after a test, so its files stay until the same test runs again.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Widens char by char, which suits test names because they are plain identifiers.
        std::wstring nome(info->name(), info->name() + std::strlen(info->name()));
        pasta_ = std::wstring(ZARPAR_PASTA_TEMPORARIA) + L"\\" + nome + L"\\";
        // CreateDirectoryW fails on an existing folder, so the assertion below also catches a
        // clean-up that could not finish.
        Limpar(pasta_);
        ASSERT_TRUE(CreateDirectoryW(pasta_.c_str(), nullptr));
    }

    // The path must end with a backslash, since names are appended directly. Subfolders are
    // emptied by recursion before being removed; a missing folder is no error.
    static void Limpar(const std::wstring& pasta) {
        WIN32_FIND_DATAW achado;
        HANDLE busca = FindFirstFileW((pasta + L"*").c_str(), &achado);
        if (busca != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring nome = achado.cFileName;
                // Following "." would recurse into the same folder without end; continue still
                // reaches FindNextFileW.
                if (nome == L"." || nome == L"..") continue;
                if (achado.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    Limpar(pasta + nome + L"\\");
                } else {
                    // DeleteFileW refuses read-only files, which some tests leave behind.
                    SetFileAttributesW((pasta + nome).c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW((pasta + nome).c_str());
                }
            } while (FindNextFileW(busca, &achado));
            // An open search could keep the folder from being removed.
            FindClose(busca);
        }
        RemoveDirectoryW(pasta.c_str());
    }

    static void Escrever(const std::wstring& caminho, const std::string& conteudo) {
        std::ofstream(caminho.c_str(), std::ios::binary) << conteudo;
    }
    // A missing file reads as empty, which lets callers poll for one that has yet to appear.
    static std::string Ler(const std::wstring& caminho) {
        std::ifstream arquivo(caminho.c_str(), std::ios::binary);
        std::stringstream texto;
        texto << arquivo.rdbuf();
        return texto.str();
    }
    // A failed assertion leaves only this helper; the calling test carries on.
    static void DefinirData(const std::wstring& caminho, const SYSTEMTIME& utc) {
        plataforma::win32::DonoArquivo arquivo(CreateFileW(caminho.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(arquivo);
        FILETIME tempo;
        ASSERT_TRUE(SystemTimeToFileTime(&utc, &tempo));
        ASSERT_TRUE(SetFileTime(arquivo.get(), nullptr, nullptr, &tempo));
    }
    static FILETIME DataDeEscrita(const std::wstring& caminho) {
        WIN32_FILE_ATTRIBUTE_DATA dados{};
        GetFileAttributesExW(caminho.c_str(), GetFileExInfoStandard, &dados);
        return dados.ftLastWriteTime;
    }
    // While the returned handle lives, others may read the file but not write, rename or delete
    // it.
    static plataforma::win32::DonoArquivo AbrirCompartilhado(const std::wstring& caminho) {
        return plataforma::win32::DonoArquivo(CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    }
    // Looks in pasta_ itself, not in its subfolders.
    bool SemTemporarios() const {
        WIN32_FIND_DATAW achado;
        HANDLE busca = FindFirstFileW((pasta_ + L"*.tmp").c_str(), &achado);
        if (busca == INVALID_HANDLE_VALUE) return true;
        FindClose(busca);
        return false;
    }

    plataforma::win32::SistemaWin32 sistema_;
    std::wstring pasta_;
};

// Group Policy values for a test, written into the Wine prefix's registry with `wine reg`
// under the launcher's policy key, machine (HKLM) or user (HKCU). The key is removed when the
// object is made and when it goes, so no test sees another's policies.
#pragma once

#include <string>

namespace e2e {

class PoliticasDeTeste {
public:
    PoliticasDeTeste();
    ~PoliticasDeTeste();
    PoliticasDeTeste(const PoliticasDeTeste&) = delete;
    PoliticasDeTeste& operator=(const PoliticasDeTeste&) = delete;

    // A value: tipo "REG_SZ", "REG_EXPAND_SZ", "REG_DWORD" or "REG_MULTI_SZ" (strings
    // separated by "\0" as reg.exe takes them). Throws when reg.exe fails.
    void Maquina(const std::string& nome, const std::string& tipo, const std::string& dado) const;
    void Usuario(const std::string& nome, const std::string& tipo, const std::string& dado) const;

private:
    static void Limpar();
};

}  // namespace e2e

// A DLL that lies beside the test program, as one planted beside Zarpar.exe in a writable
// launcher folder would. The launcher must never load it.
extern "C" __declspec(dllexport) int Plantada() { return 42; }

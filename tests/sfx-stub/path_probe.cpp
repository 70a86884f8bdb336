// A library with nothing in it but its own file, loaded by the tests from a deep folder.
extern "C" __declspec(dllexport) int kivPathProbe() {
    return 1;
}

// The COM server as COM sees it: exports, class object, factory, reference counts, unloading.
#include <gtest/gtest.h>

#include "shell_library.h"

namespace kivshell::test {
namespace {

// The tests drive the DLL's exports through ShellLibrary and judge them by the HRESULTs, reference
// counts and out-pointers that come back. The fixture loads the library before each test body and
// frees it afterwards, so interface pointers declared inside a body are released while the DLL's
// code is still loaded. Unloading is observed only through the answer of DllCanUnloadNow: S_FALSE
// while an object, a factory or a server lock is alive, S_OK once none is left. The order of the
// resets in the later tests is therefore part of what they check.
class ServerTest : public ::testing::Test {
  protected:
    ShellLibrary library{builtLibrary()};
};

TEST_F(ServerTest, ExportsCarryTheirOrdinals) {
    const char* names[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                           "DllUnregisterServer"};
    // Ordinal n belongs to names[n - 1], so ordinal 1 is DllCanUnloadNow. ShellLibrary binds by
    // the same numbers, and a changed order there would call the wrong function.
    for (WORD ordinal = 1; ordinal <= 4; ++ordinal) {
        SCOPED_TRACE(names[ordinal - 1]);
        const FARPROC byName = GetProcAddress(library.module(), names[ordinal - 1]);
        // Must stop the test here: two failed lookups would both give null and compare equal
        // below.
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(GetProcAddress(library.module(), MAKEINTRESOURCEA(ordinal)), byName);
    }
    EXPECT_EQ(GetProcAddress(library.module(), MAKEINTRESOURCEA(5)), nullptr);
}

TEST_F(ServerTest, ClassObjectAnswers) {
    // A recognisable non-null value tells "left alone" from "set to null". An unknown class leaves
    // the out-pointer as it was, while a known class with a refused interface clears it.
    void* const untouched = reinterpret_cast<void*>(0x1234);
    void* out = untouched;
    // An interface id stands in the class position here, as an id the library does not serve.
    EXPECT_EQ(library.getClassObject(IID_IClassFactory, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, untouched);

    EXPECT_EQ(library.getClassObject(kExtensionClsid, IID_IShellExtInit, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(library.getClassObject(kExtensionClsid, IID_IClassFactory, nullptr), E_POINTER);

    kiv::ComPtr<IUnknown> unknown;
    ASSERT_EQ(library.getClassObject(kExtensionClsid, IID_IUnknown, unknown.receiveVoid()), S_OK);
    kiv::ComPtr<IClassFactory> factory;
    ASSERT_EQ(library.getClassObject(kExtensionClsid, IID_IClassFactory, factory.receiveVoid()), S_OK);
    // Each call makes its own factory, held only by its caller.
    EXPECT_EQ(factory->AddRef(), 2u);
    // The AddRef above went past the smart pointer, so it needs this matching Release; the
    // remaining 1 is the reference that factory itself holds.
    EXPECT_EQ(factory->Release(), 1u);
}

TEST_F(ServerTest, FactoryInterfaces) {
    const auto factory = library.factory();
    kiv::ComPtr<IUnknown> unknown;
    ASSERT_EQ(factory->QueryInterface(IID_IUnknown, unknown.receiveVoid()), S_OK);
    // COM identity: asking any interface of an object for IUnknown has to give the same address
    // each time.
    EXPECT_EQ(static_cast<void*>(unknown.get()), static_cast<void*>(factory.get()));
    // Starts non-null so that the null below proves the refusing call wrote it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->QueryInterface(IID_IContextMenu, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ServerTest, CreateInstance) {
    const auto factory = library.factory();
    kiv::ComPtr<IContextMenu> menu;
    kiv::ComPtr<IUnknown> outer;
    // Aggregation needs only some non-null outer object, and the factory's own IUnknown is at
    // hand.
    ASSERT_EQ(factory->QueryInterface(IID_IUnknown, outer.receiveVoid()), S_OK);
    EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IContextMenu, menu.receiveVoid()),
              CLASS_E_NOAGGREGATION);

    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, menu.receiveVoid()), S_OK);
    kiv::ComPtr<IShellExtInit> init;
    ASSERT_EQ(menu->QueryInterface(IID_IShellExtInit, init.receiveVoid()), S_OK);
    // The context-menu interface is the second table, not the primary one.
    EXPECT_NE(static_cast<void*>(menu.get()), static_cast<void*>(init.get()));
    kiv::ComPtr<IUnknown> fromMenu;
    kiv::ComPtr<IUnknown> fromInit;
    ASSERT_EQ(menu->QueryInterface(IID_IUnknown, fromMenu.receiveVoid()), S_OK);
    ASSERT_EQ(init->QueryInterface(IID_IUnknown, fromInit.receiveVoid()), S_OK);
    // Clients compare IUnknown pointers to learn whether two interfaces belong to one object, so
    // both routes must end at one address although the interface pointers differ.
    EXPECT_EQ(fromMenu.get(), fromInit.get());
    EXPECT_EQ(static_cast<void*>(fromInit.get()), static_cast<void*>(init.get()));

    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(menu->QueryInterface(IID_IDataObject, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(menu->QueryInterface(IID_IContextMenu, nullptr), E_POINTER);
}

// One count serves the whole object, whichever interface is used: 1 after creation, 2 after
// AddRef, 3 after QueryInterface, then 4, 3 and 2 through the direct calls.
TEST_F(ServerTest, ReferenceCountsAreSharedByBothInterfaces) {
    kiv::ComPtr<IContextMenu> menu;
    ASSERT_EQ(library.factory()->CreateInstance(nullptr, IID_IContextMenu, menu.receiveVoid()), S_OK);
    EXPECT_EQ(menu->AddRef(), 2u);
    kiv::ComPtr<IShellExtInit> init;
    ASSERT_EQ(menu->QueryInterface(IID_IShellExtInit, init.receiveVoid()), S_OK);  // 3
    EXPECT_EQ(init->AddRef(), 4u);
    EXPECT_EQ(init->Release(), 3u);
    EXPECT_EQ(menu->Release(), 2u);
    // Drops the count from 2 to 1, so the object still holds the library; only the reset of menu
    // brings it to 0.
    init.reset();
    EXPECT_EQ(library.canUnloadNow(), S_FALSE);
    menu.reset();
    EXPECT_EQ(library.canUnloadNow(), S_OK);
}

TEST_F(ServerTest, UnloadFollowsObjectsAndLocks) {
    EXPECT_EQ(library.canUnloadNow(), S_OK);
    {
        const auto object = library.createMenuObject();  // its factory is gone again
        EXPECT_EQ(library.canUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(library.canUnloadNow(), S_OK);

    auto factory = library.factory();
    // A refused interface leaves no object behind, beside the factory that was asked.
    kiv::ComPtr<IDataObject> wrong;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDataObject, wrong.receiveVoid()), E_NOINTERFACE);
    EXPECT_FALSE(wrong);
    // The factory counts as a holder itself, so it has to go before S_OK can show that the refused
    // object left nothing behind.
    factory.reset();
    EXPECT_EQ(library.canUnloadNow(), S_OK);
}

// A client may keep a class factory without a server lock; the library must stay while it does,
// and a lock must keep it after the factory is gone.
TEST_F(ServerTest, UnloadWaitsForHeldFactoriesAndLocks) {
    void* refused = nullptr;
    EXPECT_EQ(library.getClassObject(kExtensionClsid, IID_IShellExtInit, &refused), E_NOINTERFACE);
    EXPECT_EQ(library.canUnloadNow(), S_OK) << "a refused factory is gone at once";

    auto factory = library.factory();
    EXPECT_EQ(library.canUnloadNow(), S_FALSE) << "factory held";
    kiv::ComPtr<IUnknown> second;
    ASSERT_EQ(factory->QueryInterface(IID_IUnknown, second.receiveVoid()), S_OK);
    // The second pointer refers to the same factory, so this reset only lowers its count from 2 to
    // 1.
    factory.reset();
    EXPECT_EQ(library.canUnloadNow(), S_FALSE) << "factory held through another interface";
    second.reset();
    EXPECT_EQ(library.canUnloadNow(), S_OK) << "factory released";

    factory = library.factory();
    // The lock is kept by the library and not by the factory that set it, which is why it outlives
    // the reset below and can be undone through a different factory.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory.reset();
    EXPECT_EQ(library.canUnloadNow(), S_FALSE) << "server locked";
    factory = library.factory();
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(library.canUnloadNow(), S_FALSE) << "unlocked, factory still held";
    factory.reset();
    EXPECT_EQ(library.canUnloadNow(), S_OK) << "unlocked and released";
}

// The object is neither initialised nor asked for a menu first, so the refusal is that of a fresh
// object, for ANSI and wide requests alike.
TEST_F(ServerTest, CommandStringsAreNotOffered) {
    kiv::ComPtr<IContextMenu> menu;
    ASSERT_EQ(library.factory()->CreateInstance(nullptr, IID_IContextMenu, menu.receiveVoid()), S_OK);
    char name[64] = {};
    for (const UINT type : {GCS_VERBA, GCS_VERBW, GCS_HELPTEXTA, GCS_HELPTEXTW, GCS_VALIDATEA}) {
        EXPECT_EQ(menu->GetCommandString(0, type, nullptr, name, sizeof(name)), E_NOTIMPL);
    }
}

}  // namespace
}  // namespace kivshell::test

/*
 * Checks how ComObject finds interfaces, counts references and deletes itself, and how guarded
 * keeps exceptions from crossing an interface call. A stub stream with two unrelated interfaces
 * counts its live instances, so the tests can see exactly when an object is destroyed. The
 * exception test works on a FirstError slot alone and needs no object.
 */
#include <gtest/gtest.h>

#include "common/com_ptr.h"
#include "engine/com_object.h"

namespace kiv::engine {
namespace {

// Raised by the constructor and lowered by the destructor. It is shared by the whole program, so
// each test must release its streams before it ends.
int liveStreams = 0;

class CountedStream final : public ComObject<CountedStream, IInStream, ICryptoGetTextPassword> {
  public:
    CountedStream() { ++liveStreams; }
    HRESULT Read(void*, std::uint32_t, std::uint32_t*) noexcept override { return kOk; }
    HRESULT Seek(std::int64_t, std::uint32_t, std::uint64_t*) noexcept override { return kOk; }
    HRESULT CryptoGetTextPassword(BSTR*) noexcept override { return kOk; }

  private:
    friend ComObject;
    ~CountedStream() { --liveStreams; }
};

TEST(ComObject, AnswersForItsInterfacesAndTheirParentsOnly) {
    const auto stream = makeCom<CountedStream>();
    struct Case {
        Guid iid;
        void* expected;
    };
    const Case cases[] = {
        {IUnknown::iid, static_cast<IUnknown*>(static_cast<IInStream*>(stream.get()))},
        {IInStream::iid, static_cast<IInStream*>(stream.get())},
        {ISequentialInStream::iid, static_cast<ISequentialInStream*>(stream.get())},
        {ICryptoGetTextPassword::iid, static_cast<ICryptoGetTextPassword*>(stream.get())},
        {ISequentialOutStream::iid, nullptr},
        {IInArchive::iid, nullptr},
    };
    for (const Case& c : cases) {
        // Starts as a non-null marker, so a failed query passes only if QueryInterface itself sets
        // the result to null.
        void* object = reinterpret_cast<void*>(1);
        const HRESULT result = stream->QueryInterface(c.iid, &object);
        EXPECT_EQ(object, c.expected);
        EXPECT_EQ(result, c.expected != nullptr ? kOk : kNoInterface);
        if (object != nullptr) {
            // A successful query adds a reference, which has to be given back or the stream would
            // outlive the test.
            static_cast<IUnknown*>(object)->Release();
        }
    }
}

TEST(ComObject, LastReleaseDeletesThroughAnyInterface) {
    ASSERT_EQ(liveStreams, 0);
    ComPtr<ICryptoGetTextPassword> password;
    {
        const auto stream = makeCom<CountedStream>();
        ASSERT_EQ(stream->QueryInterface(ICryptoGetTextPassword::iid, password.receiveVoid()), kOk);
        EXPECT_EQ(liveStreams, 1);
    }
    EXPECT_EQ(liveStreams, 1);  // the interface reference keeps it alive
    // Releases through the second interface, whose address differs from the object's first one,
    // and must still delete the whole object.
    password.reset();
    EXPECT_EQ(liveStreams, 0);
}

TEST(ComObject, GuardedTurnsAnExceptionIntoAbortAndKeepsTheFirst) {
    FirstError slot;
    EXPECT_EQ(guarded(slot, [] { return kOk; }), kOk);
    EXPECT_FALSE(slot.holdsError());
    EXPECT_EQ(guarded(slot, []() -> HRESULT { throw std::logic_error("first"); }), kAbort);
    // The second exception also becomes kAbort but does not replace the stored one.
    EXPECT_EQ(guarded(slot, []() -> HRESULT { throw std::runtime_error("second"); }), kAbort);
    EXPECT_THROW(
        {
            try {
                slot.rethrowIfAny();
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "first");
                // Thrown on so that EXPECT_THROW can check the type after the message has been
                // checked here.
                throw;
            }
        },
        std::logic_error);
}

}  // namespace
}  // namespace kiv::engine

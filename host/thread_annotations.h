// Thread-safety annotations that clang's -Wthread-safety checks at compile
// time (the `thread-safety` preset builds with it as an error): which lock
// or thread role guards a member, which a function must hold, takes or
// gives back. Other compilers see nothing.
#pragma once

#if defined(__clang__)
#define LABELGEN_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define LABELGEN_THREAD_ANNOTATION(x)
#endif

// A type that is a lock (or a role a thread plays).
#define CAPABILITY(name) LABELGEN_THREAD_ANNOTATION(capability(name))
// A type whose objects hold a capability for their lifetime (a lock guard).
#define SCOPED_CAPABILITY LABELGEN_THREAD_ANNOTATION(scoped_lockable)
// A member touched only while the capability is held.
#define GUARDED_BY(x) LABELGEN_THREAD_ANNOTATION(guarded_by(x))
// A pointer member whose pointee is touched only while the capability is held.
#define PT_GUARDED_BY(x) LABELGEN_THREAD_ANNOTATION(pt_guarded_by(x))
// The caller holds the capability, and still holds it on return.
#define REQUIRES(...) LABELGEN_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// The caller does not hold it (the function takes it itself).
#define EXCLUDES(...) LABELGEN_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// The function takes the capability and returns holding it.
#define ACQUIRE(...) LABELGEN_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
// The function gives the capability back.
#define RELEASE(...) LABELGEN_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// The calling thread holds the capability from here on, as the function
// states (a role that is the caller's by construction).
#define ASSERT_CAPABILITY(x) LABELGEN_THREAD_ANNOTATION(assert_capability(x))
// The analysis skips this function (its locking is out of the analysis'
// sight, as in a wrapper over an unannotated lock).
#define NO_THREAD_SAFETY_ANALYSIS LABELGEN_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace host {

// The part of an object only one thread touches (its owner's, where other
// threads work for it too): members GUARDED_BY a role are the analysis'
// to keep off the other threads' functions. No lock and no cost: a function
// of the owner states it with here(), its helpers REQUIRE the role.
class CAPABILITY("thread role") ThreadRole {
public:
    void here() const ASSERT_CAPABILITY(this) {}
};

}  // namespace host

// SPDX-License-Identifier: GPL-3.0-or-later
// Replaces the global allocation functions with counting ones, for tests
// that prove a piece of code allocates nothing. Include it in exactly one
// source file of a test program; read CountedAllocations() before and after.
//
// Every replaceable form is counted: plain and array, with an alignment
// (the drawing surface's pixels come from an aligned new[]) and without,
// throwing and nothrow. The standard library's own versions of the aligned
// forms do not go through the plain one, so a form left out here would
// allocate unseen.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> &CountedAllocations()
{
    static std::atomic<long> count{0};
    return count;
}

namespace CountingNew {

inline void *Allocate(std::size_t size) noexcept
{
    ++CountedAllocations();
    return std::malloc(size ? size : 1);
}

inline void *AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept
{
    ++CountedAllocations();
    void *p = nullptr;
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void *));
    return posix_memalign(&p, align, size ? size : 1) == 0 ? p : nullptr;
}

inline void *OrThrow(void *p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace CountingNew

// --- Allocation ---------------------------------------------------------------

void *operator new(std::size_t size)
{
    return CountingNew::OrThrow(CountingNew::Allocate(size));
}

void *operator new[](std::size_t size)
{
    return CountingNew::OrThrow(CountingNew::Allocate(size));
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return CountingNew::Allocate(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return CountingNew::Allocate(size);
}

void *operator new(std::size_t size, std::align_val_t alignment)
{
    return CountingNew::OrThrow(CountingNew::AllocateAligned(size, alignment));
}

void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return CountingNew::OrThrow(CountingNew::AllocateAligned(size, alignment));
}

void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return CountingNew::AllocateAligned(size, alignment);
}

void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return CountingNew::AllocateAligned(size, alignment);
}

// --- Release: malloc and posix_memalign memory alike goes back with free --------

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Replaces the global allocation functions with counting ones, for tests
// that prove a piece of code allocates nothing. Include it in exactly one
// source file of a test program; read CountedAllocations() before and after.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> &CountedAllocations()
{
    static std::atomic<long> count{0};
    return count;
}

void *operator new(std::size_t size)
{
    ++CountedAllocations();
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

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

// Mangled names and the texts they demangle to, by topic.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/demangle.h"

namespace {

// Asks for the parameter list, as in "f()" rather than "f" for _Z1fv. The rows show that it also
// brings out return types, the qualifiers of member functions and clone suffixes.
constexpr unsigned P = DEMANGLE_SHOW_PARAMETERS;

// One row of a table: the input, the option bits and the exact text wanted. Spacing counts too,
// since the texts are compared as whole strings.
struct demangle_case {
    const char* mangled;
    unsigned options;
    const char* expected;  // null: the demangling fails
};

// Maps a null result to the text "(fails)", so that success and failure can be compared in the
// same way. The demangler's block is copied into a std::string and freed here, which leaves the
// callers nothing to release.
std::string demangled(const char* mangled, unsigned options)
{
    char* text = demangle_symbol(mangled, options);
    // This must come before the conversion below, because building a std::string from a null
    // pointer is undefined.
    if (!text)
        return "(fails)";
    std::string result = text;
    std::free(text);
    return result;
}

// Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it, and prints the
// mangled name with its options because the failure location is the same for every row.
void expect_cases(const std::vector<demangle_case>& cases)
{
    for (const demangle_case& c : cases)
        EXPECT_EQ(demangled(c.mangled, c.options), c.expected ? c.expected : "(fails)")
            << c.mangled << " options 0x" << std::hex << c.options;
}

// Names are written as a length and the characters, and types as prefix codes read from the
// outside in. In _Z1fPVKi, P is a pointer, VK are volatile and const, and i is int; the text puts
// the qualifiers after the type they apply to, giving "int const volatile*". A parameter list of
// just v is empty.
TEST(DemangleCases, FunctionsAndParameters)
{
    // With options 0, the const of _ZNK1A1fEv goes together with the parameter list. The last rows
    // cover the extended floating types, where the b suffix is accepted for width 16 and refused
    // for 32.
    expect_cases({
        {"_Z1fv", P, "f()"},
        {"_Z1fv", 0, "f"},
        {"_Z1fi", P, "f(int)"},
        {"_Z1fPKc", P, "f(char const*)"},
        {"_Z1fPVKi", P, "f(int const volatile*)"},
        {"_Z1fPrKi", P, "f(int const restrict*)"},
        {"_Z1fz", P, "f(...)"},
        {"_ZN1A1B1fEv", P, "A::B::f()"},
        {"_ZNK1A1fEv", P, "A::f() const"},
        {"_ZNK1A1fEv", 0, "A::f"},
        {"_ZNKR1A1fEv", P, "A::f() const &"},
        {"_ZNO1A1fEv", P, "A::f() &&"},
        {"_ZN12_GLOBAL__N_11fEv", P, "(anonymous namespace)::f()"},
        {"_ZN1A1fB5cxx11Ev", P, "A::f[abi:cxx11]()"},
        {"_Z1fU8__vectori", P, "f(int __vector)"},
        {"_Z1fu3foo", P, "f(foo)"},
        {"_Z1fCd", P, "f(double _Complex)"},
        {"_Z1fGd", P, "f(double _Imaginary)"},
        {"_Z1fDv4_f", P, "f(float __vector(4))"},
        {"_Z1fDn", P, "f(decltype(nullptr))"},
        {"_Z1fDa", P, "f(auto)"},
        {"_Z1fDc", P, "f(decltype(auto))"},
        {"_Z1fDF32_", P, "f(_Float32)"},
        {"_Z1fDF64x", P, "f(_Float64x)"},
        {"_Z1fDF16b", P, "f(std::bfloat16_t)"},
        {"_Z1fDF32b", P, nullptr},
        {"_Z1fDiDsDu", P, "f(char32_t, char16_t, char8_t)"},
        {"_Z1fDfDdDeDh", P, "f(decimal32, decimal64, decimal128, half)"},
        {"_Z1fnogs", P, "f(__int128, unsigned __int128, __float128, short)"},
    });
}

// These types print on both sides of the declarator. In _Z1fPFPFivEvE the outer pointer leads to a
// function without parameters that returns a pointer to int(), so the text grows around the inner
// star: "int (*(*)())()". Printing the parts one after the other, without nesting, would give
// another type.
TEST(DemangleCases, DeclaratorsAroundFunctionsArraysAndMembers)
{
    // Pointers and references to arrays need parentheses, as in "int (*) [10]", while dimensions
    // of nested arrays follow each other, outermost first. A const on an array is printed with its
    // element type, and qualifiers on a function type come after its parameter list.
    expect_cases({
        {"_Z1fPFviE", P, "f(void (*)(int))"},
        {"_Z1fRFvvE", P, "f(void (&)())"},
        {"_Z1fPFPFivEvE", P, "f(int (*(*)())())"},
        {"_Z1fPKFvvE", P, "f(void (*)() const)"},
        {"_Z1fPFvvRE", P, "f(void (*)() &)"},
        {"_Z1fPA10_i", P, "f(int (*) [10])"},
        {"_Z1fRA10_i", P, "f(int (&) [10])"},
        {"_Z1fA2_A3_i", P, "f(int [2][3])"},
        {"_Z1fRKA5_i", P, "f(int const (&) [5])"},
        {"_Z1fM1Ai", P, "f(int A::*)"},
        {"_Z1fM1AFviE", P, "f(void (A::*)(int))"},
        {"_Z1fM1AKFvvE", P, "f(void (A::*)() const)"},
        {"_Z1fDxFvvE", P, "f(void () transaction_safe)"},
        {"_Z1fPDoFvvE", P, "f(void (*)() noexcept)"},
        {"_Z1fPDOLb1EEFvvE", P, "f(void (*)() noexcept(true))"},
        {"_Z1fPDwiEFvvE", P, "f(void (*)() throw(int))"},
    });
}

// The encoding of a template function carries its return type ahead of the parameters. In
// _Z1fIiEvT_, IiE is the argument list, v the return type and T_ the first template argument,
// which gives "void f<int>(int)". An ordinary function such as _Z1fi has no return type in its
// name, so reading one there would swallow the first parameter.
TEST(DemangleCases, TemplatesAndReturnTypes)
{
    // Moves the return type behind the parameter list with no space between them, as in
    // "f<int>()void".
    const unsigned after = P | DEMANGLE_RETURN_AFTER;
    const unsigned omitted = P | DEMANGLE_OMIT_RETURN;
    // References collapse as in the language: && applied to int& prints int&, and & applied to
    // int&& also prints int&. In a pack expansion the pattern is applied to each element, so DpPT_
    // with the pack {int} gives "int*". Literals print with the suffix of their type, such as 5u
    // or 7ull, a leading n is the minus sign, and types without a suffix get a cast. A parameter
    // reference with no template arguments to look in fails.
    expect_cases({
        {"_Z1fIiEvT_", P, "void f<int>(int)"},
        {"_Z1fIiEvT_", 0, "f<int>"},
        {"_Z1fIiEvv", after, "f<int>()void"},
        {"_Z1fIiEvv", omitted, "f<int>()"},
        {"_Z1fIiEPFivEv", P, "int (*f<int>())()"},
        {"_ZN1AIiE1fIcEEvT_", P, "void A<int>::f<char>(char)"},
        {"_ZN1AI1BIiEE1fEv", P, "A<B<int> >::f()"},
        {"_ZltI1AEbRKT_S3_", P, "bool operator< <A>(A const&, A const&)"},
        {"_Z1fIRiEvOT_", P, "void f<int&>(int&)"},
        {"_Z1fIOiEvRT_", P, "void f<int&&>(int&)"},
        {"_Z1fIOiEvOT_", P, "void f<int&&>(int&&)"},
        {"_Z1fIJEEvDpT_", P, "void f<>()"},
        {"_Z1fIJidEEvDpT_", P, "void f<int, double>(int, double)"},
        {"_Z1fIJiEEvDpPT_", P, "void f<int>(int*)"},
        {"_Z3fooILi5EEvv", P, "void foo<5>()"},
        {"_Z3fooILj5EEvv", P, "void foo<5u>()"},
        {"_Z3fooILln3EEvv", P, "void foo<-3l>()"},
        {"_Z3fooILm7EEvv", P, "void foo<7ul>()"},
        {"_Z3fooILx7EEvv", P, "void foo<7ll>()"},
        {"_Z3fooILy7EEvv", P, "void foo<7ull>()"},
        {"_Z3fooILb1EEvv", P, "void foo<true>()"},
        {"_Z3fooILb0EEvv", P, "void foo<false>()"},
        {"_Z3fooILc65EEvv", P, "void foo<(char)65>()"},
        {"_Z3fooILd400921fb54442d18EEvv", P, "void foo<(double)[400921fb54442d18]>()"},
        {"_Z1fILPv0EEvv", P, "void f<(void*)0>()"},
        {"_Z1fILDnEEvv", P, "void f<decltype(nullptr)>()"},
        {"_Z1fILiEEvv", P, nullptr},
        {"_Z1fDpPT_", P, nullptr},
    });
}

// A separator may appear only between two items that print something. In _Z1fIJEJEiJEE the packs
// before and after int are empty, and the list must read "<int>" without any comma.
TEST(DemangleCases, EmptyPacksLeaveNoSeparator)
{
    // In function parameters the empty expansion can stand first, last or in the middle. For
    // Opcode, an empty pack and SourceInfo, one comma remains: "(Opcode, SourceInfo const&)". The
    // last rows check that the space between two closing angle brackets survives when the inner
    // list ends in an empty pack.
    expect_cases({
        {"_Z1fIJEiEvv", P, "void f<int>()"},
        {"_Z1fIiJEiEvv", P, "void f<int, int>()"},
        {"_Z1fIiJEEvv", P, "void f<int>()"},
        {"_Z1fIJEJEEvv", P, "void f<>()"},
        {"_Z1fIJEJEiJEEvv", P, "void f<int>()"},
        {"_Z1fIJEEv6OpcodeDpT_RK10SourceInfo", P, "void f<>(Opcode, SourceInfo const&)"},
        {"_Z1fIJEEvDpT_6Opcode", P, "void f<>(Opcode)"},
        {"_Z1fIJEEv6OpcodeDpT_", P, "void f<>(Opcode)"},
        {"_Z1fIJicEEv6OpcodeDpT_RK10SourceInfo", P, "void f<int, char>(Opcode, int, char, SourceInfo const&)"},
        {"_ZN1AIJEE1fEv", P, "A<>::f()"},
        // An empty pack last in an inner list closes it as any list closes.
        {"_Z1f1AI1BIiEJEE", P, "f(A<B<int> >)"},
        {"_Z1f1AI1BIiEE", P, "f(A<B<int> >)"},
        {"_Z1f1AI1BIiJEEE", P, "f(A<B<int> >)"},
        {"_Z1f1AI1BIiEJEJEE", P, "f(A<B<int> >)"},
    });
}

// Components are recorded as they are read, and S_, S0_, S1_ refer to the first, second and third
// of them. In _ZplRK1AS1_ the entries are A, A const and A const&, so S1_ repeats the whole first
// parameter. A change in what is recorded, or in which order, shifts all later references and
// yields wrong types without failing.
TEST(DemangleCases, SubstitutionsAndStandardAbbreviations)
{
    // Replaces the short names such as std::string by the full template with its arguments.
    const unsigned full = P | DEMANGLE_FULL_STD_NAMES;
    // A constructor or destructor of an abbreviated class prints the full form even without that
    // option, because its own name is taken from the class: Ss followed by C1 ends in
    // "::basic_string()". The failing rows are S_ with nothing recorded, an unknown letter after
    // S, and two references beyond the recorded entries, the latter a base-36 number of ten
    // digits.
    expect_cases({
        {"_Z1fS_", P, nullptr},
        {"_Z1f1AS_", P, "f(A, A)"},
        {"_ZplRK1AS1_", P, "operator+(A const&, A const&)"},
        {"_ZNSt6vectorIiSaIiEE9push_backERKi", P, "std::vector<int, std::allocator<int> >::push_back(int const&)"},
        {"_ZSt4endlIcSt11char_traitsIcEERSt13basic_ostreamIT_T0_ES6_", P,
         "std::basic_ostream<char, std::char_traits<char> >& std::endl<char, std::char_traits<char> >"
         "(std::basic_ostream<char, std::char_traits<char> >&)"},
        {"_Z1fSs", P, "f(std::string)"},
        {"_Z1fSs", full, "f(std::basic_string<char, std::char_traits<char>, std::allocator<char> >)"},
        {"_Z1fSiSoSd", P, "f(std::istream, std::ostream, std::iostream)"},
        {"_Z1fSo", full, "f(std::basic_ostream<char, std::char_traits<char> >)"},
        {"_Z1fSaIcE", P, "f(std::allocator<char>)"},
        {"_Z1fSbIwE", full, "f(std::basic_string<wchar_t>)"},
        {"_ZNSsC1Ev", P, "std::basic_string<char, std::char_traits<char>, std::allocator<char> >::basic_string()"},
        {"_ZNSdD0Ev", P, "std::basic_iostream<char, std::char_traits<char> >::~basic_iostream()"},
        {"_ZNSaIcEC1Ev", P, "std::allocator<char>::allocator()"},
        {"_ZSt4cout", P, "std::cout"},
        {"_ZNSt3foo3barEv", P, "std::foo::bar()"},
        {"_Z1fSx", P, nullptr},
        {"_Z1fSB_", P, nullptr},
        {"_Z1fSZZZZZZZZZZ_", P, nullptr},
    });
}

// Operators have two-letter codes, and cv introduces a conversion whose target type is part of the
// name. The different codes for constructor variants, C1 and C2, print the same text, as do D0 and
// D2, so the demangled text cannot tell such symbols apart.
TEST(DemangleCases, OperatorsConversionsConstructorsAndDestructors)
{
    // In _ZNK1Acv1BIT_EIiEEv the target type B<T_> is read before the argument list IiE that gives
    // T_ its value. The reference must therefore be resolved later, against the conversion's own
    // arguments: "operator B<int><int>". The row with ns::P confirms this with char, next to a
    // fixed int.
    expect_cases({
        {"_ZN1AcviEv", P, "A::operator int()"},
        {"_ZNK1AIiEcviEv", P, "A<int>::operator int() const"},
        {"_ZN1AcvT_IiEEv", P, "A::operator int<int>()"},
        // The conversion's type names the conversion template's parameters.
        {"_ZNK1Acv1BIT_EIiEEv", P, "A::operator B<int><int>() const"},
        {"_ZNK1AcvN2ns1PIT_iEEIcEEv", P, "A::operator ns::P<char, int><char>() const"},
        {"_ZNK1AcvPT_IdEEv", P, "A::operator double*<double>() const"},
        {"_ZNK1Acv1BIiEIiEEv", P, "A::operator B<int><int>() const"},
        {"_ZN1AnwEm", P, "A::operator new(unsigned long)"},
        {"_ZN1AdaEPv", P, "A::operator delete[](void*)"},
        {"_ZN1AaSERKS_", P, "A::operator=(A const&)"},
        {"_ZN1AclEv", P, "A::operator()()"},
        {"_ZN1AixEi", P, "A::operator[](int)"},
        {"_ZN1AssERKS_", P, "A::operator<=>(A const&)"},
        {"_ZN1Av14quuxEv", P, "A::operator quux()"},
        {"_Zli2_xPKc", P, "operator\"\" _x(char const*)"},
        {"_Zab1A", P, nullptr},
        {"_ZN1AC1Ev", P, "A::A()"},
        {"_ZN1AC2Ev", P, "A::A()"},
        {"_ZN1AD0Ev", P, "A::~A()"},
        {"_ZN1AD2Ev", P, "A::~A()"},
        {"_ZN1AD3Ev", P, nullptr},
        {"_ZN1AC6Ev", P, nullptr},
        {"_ZN1BCI11AEi", P, "B::A(int)"},
        {"_ZN1AIiEC1Ev", P, "A<int>::A()"},
    });
}

// Prefixes for tables, thunks, guards and other generated symbols each put a fixed phrase before
// the name that follows. The offsets of thunks are read and checked but do not appear in the text,
// so thunks that differ only in their adjustment print alike.
TEST(DemangleCases, SpecialNames)
{
    // The construction vtable prints its classes in the reverse of the encoded order: B, offset 0,
    // then A gives "A-in-B", and a negative offset is refused. In a Java resource $S stands for a
    // slash, $_ for a dot and $$ for a dollar sign; another escape fails. What follows a _GLOBAL_
    // prefix is demangled when it is itself a mangled name and copied when it is plain text like
    // foo, but it may not be missing.
    expect_cases({
        {"_ZTV1A", P, "vtable for A"},
        {"_ZTT1A", P, "VTT for A"},
        {"_ZTI1A", P, "typeinfo for A"},
        {"_ZTS1A", P, "typeinfo name for A"},
        {"_ZTF1A", P, "typeinfo fn for A"},
        {"_ZTJ1A", P, "java Class for A"},
        {"_ZTH1x", P, "TLS init function for x"},
        {"_ZTW1x", P, "TLS wrapper function for x"},
        {"_ZThn8_N1B1fEv", P, "non-virtual thunk to B::f()"},
        {"_ZTv0_n24_N1B1fEv", P, "virtual thunk to B::f()"},
        {"_ZTch0_h16_N1B1fEv", P, "covariant return thunk to B::f()"},
        {"_ZTC1B0_1A", P, "construction vtable for A-in-B"},
        {"_ZTC1Bn8_1A", P, nullptr},
        {"_ZGVZ1fvE1x", P, "guard variable for f()::x"},
        {"_ZGR1x0", P, "reference temporary #0 for x"},
        {"_ZGA1fv", P, "hidden alias for f()"},
        {"_ZGTt1fv", P, "transaction clone for f()"},
        {"_ZGTn1fv", P, "non-transaction clone for f()"},
        {"_ZGIW3foo", P, "initializer for module foo"},
        {"_ZGI1x", P, nullptr},
        {"_ZTAXtl1ALi1EEE", P, "template parameter object for A{1}"},
        {"_ZGr5_a$Sb", P, "java resource a/b"},
        {"_ZGr6_a$_b$$", P, "java resource a.b$"},
        {"_ZGr4_a$xb", P, nullptr},
        {"_ZGr1_", P, nullptr},
        {"_ZTX1A", P, nullptr},
        {"_ZGX1A", P, nullptr},
        {"_GLOBAL__I__Z1fv", P, "global constructors keyed to f()"},
        {"_GLOBAL__D_foo", P, "global destructors keyed to foo"},
        {"_GLOBAL_.I_foo", 0, "global constructors keyed to foo"},
        {"_GLOBAL__I_", P, nullptr},
        {"_GLOBAL__X_foo", P, nullptr},
    });
}

// Entities inside a function are written as Z, the function's encoding, E and the entity. The
// discriminator that separates equal names, _0 or __10_, is consumed without being printed, so
// those rows all give "f()::x".
TEST(DemangleCases, LocalNamesLambdasAndUnnamedTypes)
{
    // The number of a lambda or unnamed type is left out for the first and starts at 0 for the
    // second, so UlvE_ is #1 and UliE0_ is #2; default arguments count the same way. A generic
    // parameter prints as auto:1, whereas template parameters declared in the lambda get made-up
    // names such as $T0, $N1 and $TT0, numbered by position. Negative numbers fail.
    expect_cases({
        {"_ZZ1fvE1x", P, "f()::x"},
        {"_ZZ1fvE1x_0", P, "f()::x"},
        {"_ZZ1fvE1x__10_", P, "f()::x"},
        {"_ZZ1fvEs", P, "f()::string literal"},
        {"_ZZ1fvEs_0", P, "f()::string literal"},
        {"_ZZ1fiEd_1x", P, "f(int)::{default arg#1}::x"},
        {"_ZZ1fiEd0_1x", P, "f(int)::{default arg#2}::x"},
        {"_ZZ1fvEN1A1gEv", P, "f()::A::g()"},
        {"_ZZ1fIiEvvE1x", P, "f<int>()::x"},
        {"_ZZ1fvENK1A1gEv", 0, "f()::A::g"},
        {"_ZZ1fvENKUlvE_clEv", P, "f()::{lambda()#1}::operator()() const"},
        {"_ZZ1fvENKUliE0_clEi", P, "f()::{lambda(int)#2}::operator()(int) const"},
        {"_ZZ1fvENKUlT_E_clIiEEDaS_", P, "auto f()::{lambda(auto:1)#1}::operator()<int>(int) const"},
        {"_ZZ1fvENKUlTyT_E_clIiEEDaS_", P, "auto f()::{lambda<typename $T0>($T0)#1}::operator()<int>(int) const"},
        {"_ZZ1fvENKUlTyTnivE_clIiLi1EEEDav", P,
         "auto f()::{lambda<typename $T0, int $N1>()#1}::operator()<int, 1>() const"},
        {"_ZZ1fvENKUlTtTyEvE_clEv", P, "f()::{lambda<template<typename> class $TT0>()#1}::operator()() const"},
        {"_ZZ1fvENKUlTpTyvE_clEv", P, "f()::{lambda<typename... $T0>()#1}::operator()() const"},
        {"_ZZ1fvENKUlvEn1_clEv", P, nullptr},
        {"_ZZN1A1fEvENKUlvE_clEv", P, "A::f()::{lambda()#1}::operator()() const"},
        {"_ZN1AUt_E", P, "A::{unnamed type#1}"},
        {"_ZN1AUt0_1fEv", P, "A::{unnamed type#2}::f()"},
        {"_ZN1AUtn1_E", P, nullptr},
    });
}

// A substitution may reuse one template parameter node, or a reference to
// one, in nested templates, where it stands for another argument each time:
// here "T_&&" is a parameter of two nested function templates and of the
// generic lambda passed to them.
TEST(DemangleCases, NodesReusedInNestedTemplatesPrint)
{
    const char* mangled =
        "_ZN4llvm15unique_functionIFvNS_3orc6shared21WrapperFunctionResultEEEC2IZNS1_22ExecutorProcessCon"
        "trol9RunAsTaskclIZNS2_15WrapperFunctionIFNS2_8SPSErrorENS2_15SPSExecutorAddrENS2_11SPSSequenceIS"
        "C_EEEE9callAsyncIZNS7_19callSPSWrapperAsyncISF_S8_ZNS1_30EPCGenericJITLinkMemoryManager13InFligh"
        "tAlloc7abandonENS0_IFvNS_5ErrorEEEEEUlSL_SL_E_JNS1_12ExecutorAddrENS_8ArrayRefISP_EEEEEvOT0_SP_O"
        "T1_DpRKT2_EUlOT_PKcmE_SO_JSP_SR_EEEvS11_ST_DpRKT1_EUlS3_E_EENS7_18IncomingWFRHandlerES11_EUlS3_E"
        "_EES10_PNSt9enable_ifIXntsr3std7is_sameINS_12remove_cvrefIS10_E4typeES5_EE5valueEvE4typeEPNS1C_I"
        "Xsr4llvm11disjunctionISt7is_voidIvESt7is_sameIDTclclsr3stdE7declvalIS10_EEclL_ZSt7declvalIS3_EDT"
        "cl9__declvalIS10_ELi0EEEvEEEEvES1L_IKS1O_vESt14is_convertibleIS1O_vEEE5valueEvE4typeE";
    // The result is too long to compare in full, so its beginning, one inner piece and its end are
    // checked. A failed demangling shows up as "(fails)" and misses them all.
    const std::string text = demangled(mangled, P);
    EXPECT_EQ(text.rfind("llvm::unique_function<void (llvm::orc::shared::WrapperFunctionResult)>::unique_function<", 0),
              0u);
    // Inside the lambda's own signature the parameter has to stay auto:1, even though the same
    // node prints as a concrete argument elsewhere in the text.
    EXPECT_NE(text.find("::{lambda(auto:1&&, char const*, unsigned long)#1}&&, "), std::string::npos);
    const std::string end = ", void> >::value, void>::type*)";
    // Guards the subtraction below: the sizes are unsigned, so with a shorter text the difference
    // would wrap and substr would throw.
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// A module is printed after the entity it owns, as in "f@foo()", with a partition joined by a
// colon. The module name counts as a substitution candidate as well, which is why S_ in
// _ZW3foo1fS_ prints foo.
TEST(DemangleCases, ModulesStructuredBindingsAndClones)
{
    // A suffix is cut into clones, each in its own brackets: ".isra.0.cold" has a word with a
    // number and then a bare word, so two are printed. Without the parameter option the suffix is
    // left out. A lone dot or an upper-case letter after it makes the demangling fail.
    expect_cases({
        {"_ZW3foo1fv", P, "f@foo()"},
        {"_ZW3fooWP3bar1fv", P, "f@foo:bar()"},
        {"_ZW3foo1fS_", P, "f@foo(foo)"},
        {"_ZN1AW3foo1fEv", P, "A::f@foo()"},
        {"_ZDC1a1bE", P, "[a, b]"},
        {"_Z1fv.constprop.0", P, "f() [clone .constprop.0]"},
        {"_Z1fv.constprop.0", 0, "f"},
        {"_ZN1A1fEv.part.1", P, "A::f() [clone .part.1]"},
        {"_Z1fv.isra.0.cold", P, "f() [clone .isra.0] [clone .cold]"},
        {"_Z1fv._omp_fn.3", P, "f() [clone ._omp_fn.3]"},
        {"_Z1fv.", P, nullptr},
        {"_Z1fv.X", P, nullptr},
    });
}

// Most of these names place an expression in the return type, between DT and E. Operators come
// before their operands, so plfp_fp_ is an addition of fp_ to itself. The first function parameter
// is fp_, the second fp0_, and fpT is this. A greater-than gets extra parentheses, so that it
// cannot be taken for the end of a template argument list.
TEST(DemangleCases, Expressions)
{
    // In _Z2a1IdE1WIXatT_EES1_ the recorded entries are a1, W and T_, so S1_ is T_, here double.
    // If the operand of alignof were not recorded, S1_ would name something else. The sizes of
    // packs are computed, so two ints print as 2. In the failing row with fp2147483646_ the
    // printed position would be 2147483648, one more than a signed 32-bit integer can hold.
    expect_cases({
        {"_Z1fIiEDTcl1gfp_EET_", P, "decltype (g({parm#1})) f<int>(int)"},
        {"_Z1fIiEDTcl1gfpTEET_", P, "decltype (g(this)) f<int>(int)"},
        {"_Z1fIiEDTcl1gfp0_EET_", P, "decltype (g({parm#2})) f<int>(int)"},
        {"_Z1fIiEDTplfp_fp_ET_", P, "decltype ({parm#1}+{parm#1}) f<int>(int)"},
        {"_Z1fIiEDTgtfp_fp_ET_", P, "decltype (({parm#1}>{parm#1})) f<int>(int)"},
        {"_Z1fIiEDTixfp_Li0EET_", P, "decltype ({parm#1}[0]) f<int>(int)"},
        {"_Z1fIiEDTdtfp_1xET_", P, "decltype ({parm#1}.x) f<int>(int)"},
        {"_Z1fIiEDTptfp_1xET_", P, "decltype ({parm#1}->x) f<int>(int)"},
        {"_Z1fIiEDTppfp_ET_", P, "decltype ({parm#1}++) f<int>(int)"},
        {"_Z1fIiEDTpp_fp_ET_", P, "decltype (++{parm#1}) f<int>(int)"},
        {"_Z1fIiEDTngfp_ET_", P, "decltype (-{parm#1}) f<int>(int)"},
        {"_Z1fIiEDTscdfp_ET_", P, "decltype (static_cast<double>({parm#1})) f<int>(int)"},
        {"_Z1fIiEDTcvdfp_ET_", P, "decltype ((double){parm#1}) f<int>(int)"},
        {"_Z1fIiEDTcvd_fp_fp_EET_", P, "decltype ((double)({parm#1}, {parm#1})) f<int>(int)"},
        {"_Z1fIiEDTstT_ET_", P, "decltype (sizeof (int)) f<int>(int)"},
        // The operand type of alignof and sizeof is a substitution candidate.
        {"_Z2a1IdE1WIXatT_EES1_", P, "W<alignof (double)> a1<double>(double)"},
        {"_Z2a1IdE1WIXatPT_EES2_", P, "W<alignof (double*)> a1<double>(double*)"},
        {"_Z2a2IdE1WIXplatT_stS1_EES1_", P, "W<(alignof (double))+(sizeof (double))> a2<double>(double)"},
        {"_Z2a3IdE1WIXstPT_EES2_", P, "W<sizeof (double*)> a3<double>(double*)"},
        {"_Z1fIiEDTszfp_ET_", P, "decltype (sizeof {parm#1}) f<int>(int)"},
        {"_Z1fIJiiEEDTsZT_EDpT_", P, "decltype (2) f<int, int>(int, int)"},
        {"_Z1fIJiiEEDTsPDpT_EEDpT_", P, "decltype (2) f<int, int>(int, int)"},
        {"_Z1fIiEDTnw_T_EET_", P, "decltype (new int) f<int>(int)"},
        {"_Z1fIiEDTna_T_EES0_", P, "decltype (new[] int) f<int>(int)"},
        {"_Z1fIiEDTnafp__T_EES0_", P, "decltype (new[] ({parm#1}) int) f<int>(int)"},
        {"_Z1fIiEDTnw_T_piEET_", P, "decltype (new int()) f<int>(int)"},
        {"_Z1fIiEDTnwfp__T_EET_", P, "decltype (new ({parm#1}) int) f<int>(int)"},
        {"_Z1fIiEDTqufp_fp_fp_ET_", P, "decltype ({parm#1}?{parm#1} : {parm#1}) f<int>(int)"},
        {"_Z1fIJiEEDTflplfp_EDpT_", P, "decltype ((...+{parm#1})) f<int>(int)"},
        {"_Z1fIJiEEDTfrplfp_EDpT_", P, "decltype (({parm#1}+...)) f<int>(int)"},
        {"_Z1fIJiEEDTfLplLi0Efp_EDpT_", P, "decltype (((0)+...+{parm#1})) f<int>(int)"},
        {"_Z1fIiEDTadsr1A1fET_", P, "decltype (&A::f) f<int>(int)"},
        {"_Z1fIiEDTtlT_EET_", P, "decltype (int{}) f<int>(int)"},
        {"_Z1fIiEDTil1aEET_", P, "decltype ({a}) f<int>(int)"},
        {"_Z1fIiEDTtl1Adi1aLi1EEET_", P, "decltype (A{.a=(1)}) f<int>(int)"},
        {"_Z1fIiEDTtl1AdxLi0ELi1EEET_", P, "decltype (A{[0]=(1)}) f<int>(int)"},
        {"_Z1fIiEDTtl1AdXLi0ELi3ELi1EEET_", P, "decltype (A{[0 ... 3]=(1)}) f<int>(int)"},
        {"_Z1fIiEDTgsdlfp_ET_", P, "decltype (::delete {parm#1}) f<int>(int)"},
        {"_Z1fIiEDTtwfp_ET_", P, "decltype (throw {parm#1}) f<int>(int)"},
        {"_Z1fIiEDTtrET_", P, "decltype (throw) f<int>(int)"},
        {"_Z1fIiEDTv11xfp_ET_", P, "decltype (operator x{parm#1}) f<int>(int)"},
        {"_Z1fIiEDTv21xfp_fp_ET_", P, nullptr},
        {"_Z1fIiEDTu3fooT_EET_", P, "decltype (foo(int)) f<int>(int)"},
        {"_Z1fIiEDTspfp_ET_", P, "decltype ({parm#1}...) f<int>(int)"},
        {"_Z1fIiEDTfp2147483646_ET_", P, nullptr},
        {"_Z1fIiEDTabfp_ET_", P, nullptr},
        {"_Z1fI1AEDTsrT_1xES0_", P, "decltype (A::x) f<A>(A)"},
        {"_Z1fI1AEDTsrNT_1BE1xES0_", P, "decltype (A::B::x) f<A>(A)"},
        {"_Z1fIiEDTsr1A1xE1yET_", P, "decltype (A::x::y) f<int>(int)"},
    });
}

// A parameter of an enclosing level has the form fL, level, p. Neither the level nor any
// qualifiers on the parameter are printed, so fL0p_, fL1pK_ and fpK_ all give {parm#1}. A missing
// level or a missing p is an error.
TEST(DemangleCases, ParametersOfOuterLevelsMemberAccessNoexceptAndTypeid)
{
    // When the member is a complete encoding, its parameter list is printed with it: ptfp_L_Z1hvE
    // gives "{parm#1}->h()". Calling that result adds a second pair, "({parm#1}->h())()". The
    // codes ti and te separate typeid of a type from typeid of an expression, and noexcept without
    // an operand fails.
    expect_cases({
        {"_Z1fIiEvDTfL0p_E", P, "void f<int>(decltype ({parm#1}))"},
        {"_Z1fIiEvDTfL0p0_E", P, "void f<int>(decltype ({parm#2}))"},
        {"_Z1fIiEvDTfL1pK_E", P, "void f<int>(decltype ({parm#1}))"},
        {"_Z1fIiEvDTfpK_E", P, "void f<int>(decltype ({parm#1}))"},
        {"_Z1fIiEvDTfpVK1_E", P, "void f<int>(decltype ({parm#3}))"},
        {"_Z1fIiEvDTfLp_E", P, nullptr},
        {"_Z1fIiEvDTfL0_E", P, nullptr},
        {"_Z1fIJiEEDTfLplLi0Efp_EDpT_", P, "decltype (((0)+...+{parm#1})) f<int>(int)"},
        {"_Z1fIiEDTclptfp_L_Z1hvEEET_", P, "decltype (({parm#1}->h())()) f<int>(int)"},
        {"_Z1fIiEDTdtfp_L_Z1hvEET_", P, "decltype ({parm#1}.h()) f<int>(int)"},
        {"_Z1fIiEDTptfp_L_Z1hvEET_", P, "decltype ({parm#1}->h()) f<int>(int)"},
        {"_Z1fIiEDTptfp_L_ZN1A1hEvEET_", P, "decltype ({parm#1}->A::h()) f<int>(int)"},
        {"_Z1fIiEDTdtfp_L_Z1hiEET_", P, "decltype ({parm#1}.h(int)) f<int>(int)"},
        {"_Z1fIiEvDTnxfp_E", P, "void f<int>(decltype (noexcept ({parm#1})))"},
        {"_Z1fIiEvDTnxclfp_EE", P, "void f<int>(decltype (noexcept ({parm#1}())))"},
        {"_Z1fIiEDTtiT_ET_", P, "decltype (typeid (int)) f<int>(int)"},
        {"_Z1fIiEDTti1AET_", P, "decltype (typeid (A)) f<int>(int)"},
        {"_Z1fIiEDTtefp_ET_", P, "decltype (typeid ({parm#1})) f<int>(int)"},
        {"_Z1fIiEDTteclfp_EET_", P, "decltype (typeid ({parm#1}())) f<int>(int)"},
        {"_Z1fIiEDTnxET_", P, nullptr},
    });
}

// The sequence number is in base 36 and ends with an underscore; none means 0 and a number means
// one more than its value. So x_ is #0, x0_ is #1, and xA_ is #11, as A is ten. A name that ends
// without the underscore is accepted too.
TEST(DemangleCases, ReferenceTemporariesAndClonesOfVariables)
{
    // After a local name, _0 belongs to the name as its discriminator, so _ZGRZ1fvE1x_0_ is still
    // #0. Lower-case letters are not digits here. Variables take clone suffixes like functions do,
    // including one that is just a number.
    expect_cases({
        {"_ZGR1x", P, "reference temporary #0 for x"},
        {"_ZGR1x_", P, "reference temporary #0 for x"},
        {"_ZGR1x0_", P, "reference temporary #1 for x"},
        {"_ZGR1xA_", P, "reference temporary #11 for x"},
        {"_ZGRN1A1xE_", P, "reference temporary #0 for A::x"},
        {"_ZGRL1x_", P, "reference temporary #0 for x"},
        {"_ZGRL1x0_", P, "reference temporary #1 for x"},
        {"_ZGRZ1fvE1x_", P, "reference temporary #0 for f()::x"},
        {"_ZGRZ1fvE1x_0_", P, "reference temporary #0 for f()::x"},
        {"_ZGRZ1fvE1x_0_1_", P, nullptr},
        {"_ZGR1xa_", P, nullptr},
        {"_ZL5Argv0.0", P, "Argv0 [clone .0]"},
        {"_ZL5Argv0.0", 0, "Argv0"},
        {"_ZL5Argv0.constprop.0", P, "Argv0 [clone .constprop.0]"},
        {"_ZZ1fvE1x.0", P, "f()::x [clone .0]"},
        {"_ZN1A1xE.lto_priv.0", P, "A::x [clone .lto_priv.0]"},
        {"_ZN1A1xE.", P, nullptr},
    });
}

// The second row repeats the check with a template as the qualifying type, where the retry must
// also resolve T_ to print B<int>.
TEST(DemangleCases, UnresolvedNamesInTheOlderFormParseOnRetry)
{
    // The current reading takes "1A1x" as a prefix and then fails; the retry
    // reads "1A" as the qualifying type.
    expect_cases({
        {"_Z1fIiEDTsr1A1xET_", P, "decltype (A::x) f<int>(int)"},
        {"_ZN1AIiE1fIiEEDTsr1BIT_E1xEv", P, "decltype (B<int>::x) A<int>::f<int>()"},
    });
}

// With these options scopes are joined by dots, pointer stars are dropped, JArray<int> prints as
// int[], and the codes b, w and x read boolean, char and long. The return type of a template
// function follows its parameters.
TEST(DemangleCases, JavaStyle)
{
    // An escape __U41_ inside a name is a hexadecimal character code, here the letter A. One whose
    // value does not fit a byte, such as 141, or that has no hexadecimal digits, is left in the
    // name as it stands.
    expect_cases({
        {"_ZN4java4lang6Object4waitEx", 0x25, "java.lang.Object.wait(long)"},
        {"_ZN4java4lang6String6concatEPS1_", 0x25, "java.lang.String.concat(java.lang.String)"},
        {"_Z1fP6JArrayIiE", 0x25, "f(int[])"},
        {"_ZN3Foo4this$Ev", 0x25, "Foo.this()"},
        {"_ZN3Foo8a__U41_bEv", 0x25, "Foo.aAb()"},
        {"_ZN3Foo9a__U141_bEv", 0x25, "Foo.a__U141_b()"},
        {"_ZN3Foo6a__Ux_Ev", 0x25, "Foo.a__Ux_()"},
        {"_ZN1A1fIiEEvT_", 0x25, "A.f<int>(int)void"},
        {"_Z1fbwj", 0x25, "f(boolean, char, unsigned)"},
    });
}

// An input without the _Z prefix is read as a type only when the option allows it; otherwise "i"
// fails like any text that is not a mangled name.
TEST(DemangleCases, BareTypes)
{
    const unsigned types = DEMANGLE_ALLOW_TYPES;
    // The rows with "ix" show how leftover input is treated: without the parameter option the
    // trailing x is ignored and int is returned, and with it the whole input must be used up. A
    // qualifier without a type after it, r or k, fails.
    expect_cases({
        {"i", types, "int"},
        {"i", 0, nullptr},
        {"Q", types, nullptr},
        {"Q", types | P, nullptr},
        {"PKc", types, "char const*"},
        {"A10_i", types, "int [10]"},
        {"M1AFivE", types, "int (A::*)()"},
        {"FivE", types, "int ()"},
        {"St6vectorIiSaIiEE", types, "std::vector<int, std::allocator<int> >"},
        {"Ss", types, "std::string"},
        {"Ss", types | DEMANGLE_FULL_STD_NAMES,
         "std::basic_string<char, std::char_traits<char>, std::allocator<char> >"},
        {"r", types, nullptr},
        {"k", types, nullptr},
        {"ix", types, "int"},
        {"ix", types | P, nullptr},
        {"", types, nullptr},
    });
}

// Covers input that stops early or breaks the grammar: a length greater than the remaining text, a
// length of zero, an open list, a missing underscore or a negative index. Each must end in a null
// result, with no partial text.
TEST(DemangleCases, MalformedInputFails)
{
    // The row _ZN1A1fE is the exception and succeeds, since a nested name with no parameter types
    // is a valid name for data. The last row has a length beyond the range of a 32-bit integer,
    // which must fail rather than wrap to a small number.
    expect_cases({
        {"", P, nullptr},
        {"_Z", P, nullptr},
        {"f", P, nullptr},
        {"_Z1", P, nullptr},
        {"_Z5abc", P, nullptr},
        {"_Z0a", P, nullptr},
        {"_Z1fT", P, nullptr},
        {"_Z1fTn1_", P, nullptr},
        {"_Z1fi_", P, nullptr},
        {"_ZN1A1fE", P, "A::f"},
        {"_ZN1A", P, nullptr},
        {"_Z1fIi", P, nullptr},
        {"_Z1fPFi", P, nullptr},
        {"_Z1fA_", P, nullptr},
        {"_Z1fLi1E", P, nullptr},
        {"_Z99999999999a", P, nullptr},
    });
}

}  // namespace

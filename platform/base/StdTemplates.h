// The std specialisations that nearly every unit uses, compiled once in kv_base instead of in
// each unit. libstdc++ declares its own std::string instantiation extern only below C++20 (its
// library lacks the C++20 members), so at -O0 every unit compiled and emitted all of
// std::string, and every other specialisation here, once more.
// Not included by hand: the build puts it ahead of every unit of a target that links kv_base
// (cmake/KvBuildSpeed.cmake, KV_EXTERN_TEMPLATES). Only specialisations that many units use
// and whose every member compiles for their type belong here; StdTemplates.cpp defines them.
// Unoptimised builds only: there nothing is inlined anyway, while an optimised unit that saw
// the declarations could no longer inline the members that are not defined in the class.
#pragma once

#include <istream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#ifndef __OPTIMIZE__
extern template class std::basic_string<char>;
extern template class std::istreambuf_iterator<char>;
// Member templates and free functions, which the class's instantiation leaves out.
extern template std::string::basic_string(const char*, const std::allocator<char>&);
extern template std::string::basic_string(std::size_t, char, const std::allocator<char>&);
extern template std::string::basic_string(const std::string_view&, const std::allocator<char>&);
extern template std::string::basic_string(std::istreambuf_iterator<char>,
                                          std::istreambuf_iterator<char>, const std::allocator<char>&);
extern template std::string std::operator+(const char*, const std::string&);
extern template std::string std::operator+(char, const std::string&);
extern template std::istream& std::operator>>(std::istream&, std::string&);
extern template std::ostream& std::operator<<(std::ostream&, const std::string&);
extern template std::istream& std::getline(std::istream&, std::string&, char);
extern template std::istream& std::getline(std::istream&, std::string&);
extern template class std::vector<std::string>;
extern template class std::vector<unsigned char>;
extern template class std::vector<int>;
extern template class std::map<std::string, std::string>;
extern template class std::set<std::string>;
#endif

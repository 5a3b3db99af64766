// The one instantiation of the specialisations that StdTemplates.h declares extern. Members
// that libstdc++ also exports are the same code, as the weak copies every unit emitted before.
#include "base/StdTemplates.h"

#ifndef __OPTIMIZE__
template class std::basic_string<char>;
template class std::istreambuf_iterator<char>;
// Member templates and free functions, which the class's instantiation leaves out.
template std::string::basic_string(const char*, const std::allocator<char>&);
template std::string::basic_string(std::size_t, char, const std::allocator<char>&);
template std::string::basic_string(const std::string_view&, const std::allocator<char>&);
template std::string::basic_string(std::istreambuf_iterator<char>,
                                   std::istreambuf_iterator<char>, const std::allocator<char>&);
template std::string std::operator+(const char*, const std::string&);
template std::string std::operator+(char, const std::string&);
template std::istream& std::operator>>(std::istream&, std::string&);
template std::ostream& std::operator<<(std::ostream&, const std::string&);
template std::istream& std::getline(std::istream&, std::string&, char);
template std::istream& std::getline(std::istream&, std::string&);
template class std::vector<std::string>;
template class std::vector<unsigned char>;
template class std::vector<int>;
template class std::map<std::string, std::string>;
template class std::set<std::string>;
#endif

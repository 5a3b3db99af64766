// kvjet's sub-commands.
#include "jet/JetCommands.h"

#include "jet/DatabaseRows.h"
#include "jet/ExecutableTailWriter.h"
#include "jet/FormOutline.h"
#include "jet/JetError.h"
#include "jet/Manifest.h"
#include "jet/ProgramHeader.h"
#include "jet/ProjectFileWriter.h"
#include "core/KeywordList.h"
#include "core/ProjectFile.h"
#include "vcl/TextForm.h"

#include <filesystem>

namespace kv::jet {
namespace {

constexpr const char* kUsage =
    "Aufruf: kvjet program <Manifest> <Programmdatei>\n"
    "        kvjet attach <Programm> <Schlüsselwortliste> <Projekt> <Ausgabe>\n"
    "        kvjet form <Textformular> <Stream>\n"
    "        kvjet header <Schlüsselwortliste> <Programm> <Kopfdatei> <Definitionen> [<Formular>...]\n"
    "        kvjet shared <Schlüsselwortliste> <Kopfdatei> <Quelldatei> <Definitionen> [<Formular>...]\n"
    "        kvjet database <Definitionen> <Tabellenliste> <Ausgabe>\n";

// A text form ("object Name: TClass ... end") as the binary "TPF0" stream that manifests name.
void CompileForm(const std::string& textForm, const std::string& output) {
  const auto text = ReadFileBytes(textForm);
  std::vector<std::uint8_t> stream;
  try {
    stream = vcl::ObjectTextToBinary({reinterpret_cast<const char*>(text.data()), text.size()});
  } catch (const std::exception& e) {
    throw JetError("\"" + textForm + "\": " + e.what());
  }
  WriteFileBytes(output, stream);
}

OutlineComponent OutlineOf(const std::string& textForm) {
  const auto text = ReadFileBytes(textForm);
  try {
    return ReadFormOutline({reinterpret_cast<const char*>(text.data()), text.size()});
  } catch (const JetError& e) {
    throw JetError("\"" + textForm + "\": " + e.what());
  }
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// args: keyword list, program (or the shared library's header), header (or source), definitions
// form, then the forms, start form first.
ProgramForms HeaderForms(const std::vector<std::string>& args) {
  const auto keywords = ReadFileBytes(args[1]);
  LoadTranslationListsFromText({reinterpret_cast<const char*>(keywords.data()), keywords.size()});
  ProgramForms forms;
  forms.program = args[2];
  forms.definitions = OutlineOf(args[4]);
  for (std::size_t i = 5; i < args.size(); ++i) forms.forms.push_back(OutlineOf(args[i]));
  return forms;
}

void WriteHeader(const std::vector<std::string>& args) { WriteText(args[3], WriteProgramHeader(HeaderForms(args))); }

// The source includes the header as "kvjet/<its file name>".
void WriteShared(const std::vector<std::string>& args) {
  const std::string name = std::filesystem::path(args[2]).filename().string();
  const SharedFiles files = WriteSharedFiles(HeaderForms(args), "kvjet/" + name);
  WriteText(args[2], files.header);
  WriteText(args[3], files.source);
}

void WriteDatabase(const std::string& definitions, const std::string& tablesList, const std::string& output) {
  const auto list = ReadFileBytes(tablesList);
  std::string rows;
  try {
    rows = WriteDatabaseRows(OutlineOf(definitions), {reinterpret_cast<const char*>(list.data()), list.size()});
  } catch (const JetError& e) {
    throw JetError("\"" + tablesList + "\": " + e.what());
  }
  WriteFileBytes(output, std::vector<std::uint8_t>(rows.begin(), rows.end()));
}

void WriteProgram(const std::string& manifest, const std::string& output) {
  WriteFileBytes(output, WriteProjectFile(ReadManifest(manifest)));
}

void Attach(const std::string& executable, const std::string& keywordList, const std::string& projectPath,
            const std::string& output) {
  const auto project = ReadFileBytes(projectPath);
  try {
    // An empty project: the run-time with its keyword list alone, which runs the program
    // file named on its command line.
    if (!project.empty()) (void)ParseProjectFile(project);
  } catch (const ProjectFileError& e) {
    throw JetError("\"" + projectPath + "\": " + e.what());
  }
  AttachExecutableTail(executable, output, ReadFileBytes(keywordList), project);
}

}  // namespace

int RunKvJet(const std::vector<std::string>& args, std::ostream& err) {
  try {
    if (args.size() == 3 && args[0] == "program") {
      WriteProgram(args[1], args[2]);
      return 0;
    }
    if (args.size() == 3 && args[0] == "form") {
      CompileForm(args[1], args[2]);
      return 0;
    }
    if (args.size() >= 5 && args[0] == "header") {
      WriteHeader(args);
      return 0;
    }
    if (args.size() >= 5 && args[0] == "shared") {
      WriteShared(args);
      return 0;
    }
    if (args.size() == 4 && args[0] == "database") {
      WriteDatabase(args[1], args[2], args[3]);
      return 0;
    }
    if (args.size() == 5 && args[0] == "attach") {
      Attach(args[1], args[2], args[3], args[4]);
      return 0;
    }
  } catch (const JetError& e) {
    err << "kvjet: " << e.what() << '\n';
    return 1;
  }
  err << kUsage;
  return 2;
}

}  // namespace kv::jet

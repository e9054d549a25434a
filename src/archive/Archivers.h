#pragma once
// The archiver table: one entry per archiver section of the configuration
// ([ARCHIVER] in nivra, [DOSARCHIVER] in nivrados), in file order, at most
// 21. Each tells which files it packs (EXT), how to list them (LIST, with
// the column where a member's name starts in the output, or none: the
// built-in readers of ARJ, RAR and ZIP), how to extract one member into
// the temporary directory (EXTRACT) and which lines of the list output
// hold the members (BEGINFILES, ENDFILES).
//
// Command templates: "~A" stands for the archive, "~F" for the member
// ("*.*" when listing), "~T" for the temporary directory without its final
// "/". Each value goes in quoted for the shell, and the template is read
// once from left to right, so a value holding "~F" is never expanded again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nivra {

struct TArchiver {
    std::string Ext;         // with its dot, compared in capitals
    std::string ListCmd;     // empty: the built-in reader for Ext, if any
    int NameColumn = 1;      // from 1
    std::string ExtractCmd;  // empty: members cannot be extracted
    std::string BeginFiles;  // empty: member lines start at the first line
    std::string EndFiles;    // empty: they run to the end
};

inline constexpr int kMaxArchivers = 21;
inline constexpr std::size_t kMaxExtLen = 30;

// The table as the configuration gives it, with the settings every
// archiver command runs under.
struct TArchivers {
    std::vector<TArchiver> table;
    std::string arcPath;  // ARCPATH / ARC2PATH, put before every command
    bool pipe = false;    // EXECPIPE: output through the pipe window (nivra only)
};

// Reads the archiver sections, ARCPATH / ARC2PATH and [FREQ] EXECPIPE from
// the configuration. Each reading builds the table afresh from the sections
// it finds: a key a section leaves out has its default, whatever an earlier
// reading held at that place.
TArchivers ArchiversFromConfig();
// Start-up and every reload: the table above becomes the program's, and
// [DIRECTORY] TEMP is read.
void ReadArchiverSettings();
// The program's table, as last read; what the windows unpack with.
const TArchivers& ConfiguredArchivers();

// The archiver for a file by its extension: its index; -1 when the name
// has no name part (".ZIP", "dir/") or its extension is just "."; -2 when
// no archiver's EXT matches. The first match wins; an empty EXT matches
// nothing.
int ArchiverFor(const TArchivers& arcs, std::string_view path);

enum class TArcKind { List, Extract };
// arcPath + the template with its fields substituted; empty when the
// archiver has no command of that kind (or there is no such archiver).
std::string ArcCommand(const TArchivers& arcs, int archiver, TArcKind kind, std::string_view archive,
                       std::string_view member);
// The same with ~T standing for tempDir instead of TEMP (an unpacking of
// its own, see ArchiveBatch.h).
std::string ArcCommandIn(const TArchivers& arcs, int archiver, TArcKind kind, std::string_view archive,
                         std::string_view member, std::string_view tempDir);
// The member as the extract template's program must be given it to take
// exactly that member: unzip reads it as a pattern, so "*", "?", "[" and
// "\\" get a "\\" before them; any other program gets it as it is (7z
// takes it plainly with -spd, as the sample's section has it).
std::string MemberForExtract(std::string_view tmpl, std::string_view member);
// The same substitution on any template (tests, callers with their own).
std::string ExpandArcTemplate(std::string_view tmpl, std::string_view archive, std::string_view member,
                              std::string_view tempDir);

}  // namespace nivra

#include "ladder/editor/model/program_file.h"

#include "kits/utility/telvo_utl.h"
#include "ladder/editor/model/operands.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/ini_document.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

#include <QHash>
#include <QRegularExpression>

namespace telvo::ladder {
namespace {

constexpr char EndOfFile = 0x1A;
constexpr int HeaderKeys = 2; // the title and the comment
constexpr int RungsPerProgressStep = 10;
/// One beyond the last instruction; files may name it, but nothing is made of it.
constexpr int HighestType = 30;

enum Field { TypeField, LevelField, NameField, OperandsField, TitleField, CommentField };

QString ObjectText(const TLadderObject& object)
{
    if (const TLadderInstruction* instruction = object.AsInstruction())
        return QStringList{instruction->Mnemonic(), instruction->Operands(), instruction->Title, instruction->Comment}
            .join('|');
    return object.Type == LOType::Node ? "RungNode" : object.Branch ? "BranchStart" : "BranchEnd";
}

std::optional<int> NumberIn(const QString& line, Field field, int lowest, int highest)
{
    const auto number = ParseDecimal(line.section('|', field, field).trimmed());
    return number && *number >= lowest && *number <= highest ? number : std::nullopt;
}

/// A section's values by position. A key that is repeated has the value of its first line.
QStringList ValuesOf(const std::vector<IniEntry>& entries)
{
    QHash<QString, QString> first;
    QStringList values;
    for (const IniEntry& entry : entries) {
        const QString key = entry.key.toLower();
        if (!first.contains(key))
            first.insert(key, entry.value);
        values << first.value(key);
    }
    return values;
}

/// Builds one rung from its object lines. Node lines create nothing, but their level says which list follows.
class TRungReader {
public:
    TRungReader(TRung& rung, LoadCounts& counts) : FNode(&rung.FirstNode()), FCounts(counts) {}

    Result<> CreateLO(const QString& line)
    {
        const auto code = NumberIn(line, TypeField, 1, HighestType);
        if (!code)
            return Error{"bad LOType"};
        const auto level = NumberIn(line, LevelField, 0, MaxBranchLevel);
        if (level && line.section('|', NameField, NameField).isEmpty())
            return Error{"Intsr bad"};
        if (!level || !Add(static_cast<LOType>(*code), *level, line))
            return Error{"invalid BranchLevel"};
        FLevel = *level;
        return {};
    }

private:
    bool Add(LOType type, int level, const QString& line)
    {
        switch (type) {
        case LOType::Node:
            return ChangeLevel(level);
        case LOType::BranchStart:
            return OpenBranch(level);
        case LOType::BranchEnd:
            if (FStarts[level])
                FNode = FStarts[level]->Partner->Next();
            return FStarts[level];
        default:
            ++FCounts.instructions;
            if (IsInstruction(type))
                AddInstruction(type, line);
            return true;
        }
    }

    bool ChangeLevel(int level)
    {
        if (level == FLevel)
            return true;
        const TLadderObject* start = FStarts[std::max(level, FLevel) - 1];
        if (start)
            FNode = level > FLevel ? &start->Branch->FirstNode() : start->Next();
        return start;
    }

    bool OpenBranch(int level)
    {
        // The lines cannot tell two open branches of one list apart, so such a rung would change on being saved.
        if (std::max(level, FNode->Owner->BranchLevel()) >= MaxBranchLevel || FNode->IsOnUpperPath())
            return false;
        FStarts[level] = &FNode->Owner->AddBranch(*FNode);
        FNode = FStarts[level]->Prev();
        return true;
    }

    void AddInstruction(LOType type, const QString& line)
    {
        auto instruction = std::make_unique<TLadderInstruction>(type);
        instruction->SetOperands(line.section('|', OperandsField, OperandsField));
        instruction->Title = line.section('|', TitleField, TitleField);
        instruction->Comment = line.section('|', CommentField);
        FNode->Owner->InsertBefore(std::move(instruction), *FNode);
    }

    TLadderObject* FNode; ///< The next object goes before it.
    LoadCounts& FCounts;
    int FLevel = 0;
    std::array<TLadderObject*, MaxBranchLevel + 1> FStarts{}; ///< The latest of each level.
};

Result<> CreateRung(TLadderProgram& program, const QStringList& values, LoadCounts& counts)
{
    if (values.size() <= HeaderKeys)
        return Error{FormatText("ERROR:\tLoadProgram():\tcreating Rung %d", counts.rungs)};
    if (!NumberIn(values[HeaderKeys], TypeField, 1, HighestType))
        return Error{FormatText("ERROR: CreateRung() iR=%d, iX=2 LOType invalid", counts.rungs)};

    TRung& rung = program.AppendRung();
    rung.Title = values[0];
    rung.Comment = values[1];
    TRungReader reader(rung, counts);
    // The last line is the rung's final node, which every list has anyway.
    for (int key = HeaderKeys; key < values.size() - 1; ++key) {
        if (const auto created = reader.CreateLO(values[key]); !created)
            return Error{FormatText("ERROR: CreateLO() iR=%d, iX=%d : %s", counts.rungs, key, created.Message())};
    }
    return {};
}

} // namespace

QByteArray ProgramText(const TLadderProgram& program)
{
    QString text;
    int number = 0;
    for (const auto& rung : program.CodeRungs()) {
        text += FormatText("[Rung %d]\r\nTitle=%s\r\nComment=%s\r\n", number++, rung->Title, rung->Comment);
        int seqNum = 0;
        ForEachObject(*rung, [&](const TLadderObject& object) {
            text += FormatText("%d=%d|%d|%s\r\n", seqNum++, static_cast<int>(object.Type), object.Owner->BranchLevel(),
                               ObjectText(object));
        });
    }
    return ToWindows1252(text) + EndOfFile;
}

Result<> SaveProgram(const TLadderProgram& program, const QString& path)
{
    return SaveFile(path, ProgramText(program));
}

Result<LoadCounts> LoadProgram(TLadderProgram& program, const QString& path,
                               const std::function<void(LoadCounts)>& progress)
{
    const auto bytes = ReadFile(path);
    if (!bytes)
        return Error{"ERROR: LoadProgram() " + bytes.Message()};
    // The file is Windows-1252 throughout, though a line of it may also pass for UTF-8. Handed over as UTF-8, each
    // line is read as the characters that the editor wrote.
    const TIniDocument file(FromWindows1252(*bytes).toUtf8());
    LoadCounts counts;
    while (counts.rungs < MaxRungs) {
        const QStringList values = ValuesOf(file.Entries(FormatText("Rung %d", counts.rungs)));
        if (values.isEmpty())
            break;
        if (const auto created = CreateRung(program, values, counts); !created)
            return created.Failure();
        if (++counts.rungs % RungsPerProgressStep == 0 && progress)
            progress(counts);
    }
    return counts;
}

QString CleanFileName(QString name)
{
    return name.replace(QRegularExpression(R"([^.0-9:A-Za-z\\])"), "_");
}

QString ProgramNameOf(const QString& path)
{
    return RemoveFileExt(FileNameOf(path)).toUpper();
}

} // namespace telvo::ladder

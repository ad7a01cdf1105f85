#pragma once
// An INI text read and written the Windows way: sections and keys matched
// without regard to case, key and value trimmed, lines beginning with ";"
// ignored, the first section and the first key of a name winning. Writing
// keeps every line it does not change (comments, unknown lines, order) and
// writes UTF-8 with a byte-order mark.
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace zov {

class TxFichierIni {
public:
    TxFichierIni() = default;
    // Loads a file; a missing file loads as empty. Raises EZov when the file
    // exists but cannot be read. A line that is not UTF-8 is read as Latin-1,
    // so an older file keeps its accents instead of failing.
    explicit TxFichierIni(const QString& chemin);

    // Longest value written; the file as a whole is held to the size the
    // reader accepts.
    static constexpr int LongueurValeurMax = 8192;

    static bool Existe(const QString& chemin);

    bool ACle(const QString& section, const QString& cle) const;
    QString Lire(const QString& section, const QString& cle, const QString& defaut = {}) const;
    // 0 is false, any other integer true, anything else the default.
    bool LireBooleen(const QString& section, const QString& cle, bool defaut) const;
    QStringList Cles(const QString& section) const;

    // Line breaks in a value become blanks: a value never adds a line. A
    // section or key name that could not be read back, or a value longer
    // than LongueurValeurMax, is refused (EZov).
    void Ecrire(const QString& section, const QString& cle, const QString& valeur);
    void EcrireBooleen(const QString& section, const QString& cle, bool valeur);
    void Effacer(const QString& section, const QString& cle);

    // The text line by line, for the few callers that edit lines themselves.
    const QStringList& Lignes() const { return FLignes; }
    void RemplacerLigne(int index, const QString& ligne) { FLignes[index] = ligne; }

    // Writes the whole text through a temporary file renamed over the
    // target, so a failed write never leaves half a file; the folder is
    // created when missing. Raises EZov on failure (the file then stays as
    // it was), and for a text larger than the reader accepts; its sentence
    // names nomme when given, the path the file will have where it is
    // written in a folder that is then moved (a dossier built hidden).
    void Enregistrer(const QString& chemin, const QString& nomme = {}) const;

    // Reads the file, applies the change and writes it back under one
    // process-wide lock that every such update of a settings file takes, so
    // that two threads never lose each other's keys. Raises EZov as the
    // reading and Enregistrer do (the file then stays as it was).
    static void Modifier(const QString& chemin, const std::function<void(TxFichierIni&)>& changement);
    static void Modifier(const QString& chemin, const QString& nomme, const std::function<void(TxFichierIni&)>& changement);
    // That lock, for an update that decides itself whether to write.
    static std::recursive_mutex& VerrouModifications();

private:
    struct Position {
        int Section = -1; // line of the section header
        int Fin = -1;     // one past the section's last line
        int Cle = -1;     // line of the key
    };
    Position Trouver(const QString& section, const QString& cle) const;
    QStringList FLignes;
    QString FFinLigne = QStringLiteral("\n");
};

} // namespace zov

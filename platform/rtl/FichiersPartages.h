#pragma once
// Files written in folders that other accounts write too: the data root and
// everything under it (dossiers, markers, backups, templates, the update
// folder), the common configuration, the machine's journals and incidents.
// Whatever stands at a name there may have been planted by another member of
// the group, a link to a file of the writer's among them, so a name is never
// opened for writing through a link: a file is made under a temporary name
// created exclusively (O_CREAT | O_EXCL | O_NOFOLLOW), then renamed over the
// name, which replaces a link and never follows it. In a folder given to a
// group (set-group-ID, or writable by its group) what is made there is the
// group's to read and write (files 0660, folders with set-group-ID),
// whatever the writer's umask.
#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace zov {

// A folder given to a group: set-group-ID, or writable by its group.
bool EstDossierPartage(const QString& dossier);

// Creates `chemin` for this writer alone: a name already taken (a link
// among them, dangling or not) is refused. In a group's folder the file is
// 0660 and of the folder's group; elsewhere `mode` under the umask. The open
// descriptor (write only, close-on-exec), or -1 with the system's reason.
int CreerFichierExclusif(const QString& chemin, QString& raison, unsigned mode = 0666);

// Opens `chemin` with `drapeaux` (O_WRONLY | O_APPEND for a journal, O_RDWR
// for a lock), created when absent as CreerFichierExclusif does. A link is
// never followed and only a regular file is taken: a pipe or a device put at
// the name is refused without waiting on it. -1 with the reason otherwise.
int OuvrirFichierPartage(const QString& chemin, int drapeaux, QString& raison);
// A lock file beside shared files, opened as OuvrirFichierPartage opens it:
// read-write, or read only when it is another member's that refuses writing
// (flock() takes either); -1 with errno otherwise.
int OuvrirVerrouPartage(const QString& chemin);

// A file another writer made (the database engine, a server) gets in a
// group's folder the group's read and write as CreerFichierExclusif gives
// them, elsewhere `modeAilleurs` when not 0; a link at the name is left
// alone, and what this account may not change stays as it is.
void DonnerAuGroupe(const QString& chemin, unsigned modeAilleurs = 0);

// A folder another writer made (an earlier release, under its umask) inside
// a group's folder gets that folder's group, the group's read, write and
// search, and set-group-ID, as CreerDossierPartage makes one; a link at the
// name, or a folder this account may not change, is left as it is.
void DonnerDossierAuGroupe(const QString& dossier);

// Creates a folder and its missing parents. A folder made inside a group's
// folder takes that folder's group, the group's read, write and search, and
// set-group-ID, so that what is made under it is shared in turn. An existing
// folder is left as it is.
bool CreerDossierPartage(const QString& dossier, QString& raison);
// One folder that must not exist yet (false with errno EEXIST otherwise),
// made as CreerDossierPartage makes each of its folders; false with errno.
bool CreerDossierNeuf(const QString& dossier);

// A file replaced at once: written under a temporary name in its folder,
// then synced and renamed over its name by Valider; until then the name
// keeps what it had, and without Valider (an error, the destructor) the
// temporary file goes. A file it replaces in a private folder lends it its
// mode, as QSaveFile does; in a group's folder the file is 0660.
class TxFichierPartage : public QIODevice {
public:
    explicit TxFichierPartage(const QString& chemin);
    ~TxFichierPartage() override;
    TxFichierPartage(const TxFichierPartage&) = delete;
    TxFichierPartage& operator=(const TxFichierPartage&) = delete;

    // A fixed temporary name in the same folder ("x.deb.partiel") in place
    // of a drawn one: created just as exclusively, so a second writer of the
    // same file fails on it. Before open.
    void DefinirProvisoire(const QString& nom);
    // Write only; unbuffered, so a short write shows in write's count.
    bool open(OpenMode mode) override;
    // Same as Abandonner.
    void close() override;
    bool isSequential() const override { return true; }

    // Puts the file at its name, replacing what was there; false (with
    // errorString and ErreurSysteme) leaves the name as it was.
    bool Valider();
    // Never replaces anything: a name taken meanwhile gives false (EEXIST).
    bool ValiderSansRemplacer();
    void Abandonner();
    // After open: the file's mode bits, past the umask.
    bool DefinirMode(unsigned mode);

    QString Chemin() const { return FChemin; }
    QString Provisoire() const;
    // The errno of the last failure, 0 when none.
    int ErreurSysteme() const { return FErrno; }

protected:
    qint64 readData(char* donnees, qint64 taille) override;
    qint64 writeData(const char* donnees, qint64 taille) override;

private:
    bool Echec(const QString& action, int erreur);
    bool Placer(bool remplacer);

    QString FChemin;
    QByteArray FNom;        // the last component of the name
    QByteArray FProvisoire; // the temporary file's name in the folder
    QByteArray FImpose;     // DefinirProvisoire
    int FDossier = -1;
    int FFd = -1;
    int FErrno = 0;
};

// Writes `octets` as `chemin` through TxFichierPartage; false with the reason.
bool EcrireFichierPartage(const QString& chemin, const QByteArray& octets, QString& raison);

} // namespace zov

#pragma once
// The fingerprints the dossier keeps of its templates (EDITIONS_EMPREINTES):
// each template and factory copy under « Origine » of the current templates
// folder, as the program last wrote it or an administrator accepted it. A
// file that no longer gives its fingerprint was changed outside the program:
// it neither prints nor serves as the source of a copy until an
// administrator accepts it in the designer. A file that holds the text the
// program ships for its type and label is the program's own, recorded or
// not. Versions, exports and files of other folders are not followed.
//
// The catalogue's writes record here (EcrireAvecEmpreinte, in the write's own
// transaction), its moves and deletions carry the record along.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace zov::report {

enum TxEtatEmpreinte {
    eeHorsSuivi, // no dossier open, or not a followed file of its templates folder
    eeConforme,  // the bytes the dossier recorded, or the program's shipped text
    eeChange,    // recorded, and the file no longer gives its fingerprint
    eeInconnu    // never written by the program, nor accepted
};

struct TxEmpreinteModele {
    TxEtatEmpreinte Etat = eeHorsSuivi;
    QString Chemin;  // under the templates folder
    QString Nature;  // "ENREGISTRE", "ACCEPTE", "RELEVE"; "LIVRE" for the shipped text
    QString Auteur;  // the account that recorded it, as the list of accounts names it
    QString Poste;
    QDateTime Le;
    bool Utilisable() const { return Etat == eeHorsSuivi || Etat == eeConforme; }
};

// The file's place under the current templates folder ("FACTURE/1 Facture
// .modele", "Origine/FACTURE/1 Facture.modele"); empty for a file that is no
// template or factory copy there.
QString CheminSuivi(const QString& fichier);

// What the dossier says of the file, its bytes given or read. The first time
// a dossier of an earlier version reads its templates folder, the files it
// holds are taken as they are (RELEVE, journaled), once.
TxEmpreinteModele EmpreinteModele(const QString& fichier, const QByteArray* octets = nullptr);

// The sentence the list of parametrages, the designer and a print say of a
// file that is not usable; empty for a usable one.
QString TexteEmpreinte(const TxEmpreinteModele& empreinte, const QString& libelle);
// Raises ExReport with that sentence.
void ExigerModeleUtilisable(const QString& fichier, const QByteArray* octets = nullptr);

// Writes a followed file: its fingerprint recorded in the transaction of
// the write, so that a failed write leaves the record as it was. Any other
// file is only written.
void EcrireAvecEmpreinte(const QString& fichier, const QByteArray& octets, const std::function<void()>& ecrire);
// Files moved under new names (renamed, renumbered, several at once): their
// records follow them; a record left at a target is replaced.
void DeplacerEmpreintes(const QStringList& de, const QStringList& vers);
void RetirerEmpreinte(const QString& fichier);

// An administrator accepts the file as it is now. Raises ExReport without
// the right to modify the parametrages ("ADMIN.EDITIONS").
void AccepterModele(const QString& fichier);

} // namespace zov::report

/*
 * Keeps list layouts and other per-user texts as rows of LISTES_DISPOSITIONS, a row being
 * identified by list key, scope, name and user. State and named loads read the text through Lire,
 * then parse it with LireDisposition; saves go through Ecrire, which tries an update before an
 * insert. Shared rows have a null user, which the helpers receive as 0. Saving a named layout,
 * deleting, imposing and listing let exceptions out, unlike the loads and the automatic-state
 * writes. Each write runs inside TxTenuePoste::DansTransaction.
 */
#include "data/lists/Dispositions.h"
#include "core/EnregistrementIncertain.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Session.h"

namespace zov {

namespace {

const QString Etat = QStringLiteral("ETAT");
const QString Nommee = QStringLiteral("NOMMEE");
const QString Maison = QStringLiteral("MAISON");

// The user test has two arms because an SQL comparison with NULL is not true: :U = 12 finds the
// rows of user 12, while :U = 0 reaches the shared rows through IS NULL. Every statement built on
// it must bind L, P, N and U.
const QString Identite = QStringLiteral("CLE_LISTE = :L AND PORTEE = :P AND NOM = :N "
                                        "AND ((ID_UTILISATEUR = :U) OR (:U = 0 AND ID_UTILISATEUR IS NULL))");

int32_t Utilisateur() { return Session().Utilisateur().Id; }

// Compares without case or outer spaces, so " maison " gives pdMaison; a text that is neither
// word, blank included, falls back to pdEtat.
TxPorteeDisposition PorteeDe(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.compare(Nommee, Qt::CaseInsensitive) == 0)
        return pdNommee;
    if (t.compare(Maison, Qt::CaseInsensitive) == 0)
        return pdMaison;
    return pdEtat;
}

// False means no row or a blank content, which callers therefore treat alike.
bool Lire(const QString& cle, const QString& portee, const QString& nom, int32_t utilisateur, QString& texte)
{
    // Emptied before the query, so a false result or an exception leaves no earlier text in the
    // caller's variable.
    texte.clear();
    // Read at every opening of a list: kept prepared for the next.
    TxRequete q(Connexion(), QStringLiteral("SELECT CONTENU FROM LISTES_DISPOSITIONS WHERE ") + Identite,
                fb::ModePreparation::Gardee);
    q.Lier(QStringLiteral("L"), cle).Lier(QStringLiteral("P"), portee).Lier(QStringLiteral("N"), nom);
    q.Lier(QStringLiteral("U"), utilisateur);
    if (!q.Ouvrir())
        return false;
    const QString contenu = q.Champ(0).Texte();
    if (contenu.trimmed().isEmpty())
        return false;
    // Handed back as stored: the trimming above only decides whether there is anything to return.
    texte = contenu;
    return true;
}

// The result is what tells Ecrire whether a row of that identity existed: above 0 it did and now
// holds the new text, otherwise an insert is needed.
qint64 MettreAJour(const QString& cle, const QString& portee, const QString& nom, int32_t utilisateur, const QString& texte)
{
    TxRequete q(Connexion(), QStringLiteral("UPDATE LISTES_DISPOSITIONS SET CONTENU = :C WHERE ") + Identite);
    q.Lier(QStringLiteral("C"), texte).Lier(QStringLiteral("L"), cle).Lier(QStringLiteral("P"), portee);
    q.Lier(QStringLiteral("N"), nom).Lier(QStringLiteral("U"), utilisateur);
    return q.Executer();
}

// The pointer form of dynamic_cast yields null for another exception type, so such an error counts
// as no duplicate instead of raising std::bad_cast.
bool EstDoublon(const std::exception& e)
{
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    return b && b->Genre() == fb::ekUKViolated;
}

// Updates the row of its identity, inserts one when there is none; an
// insert that loses to another workstation's updates the winner's row.
void Ecrire(const QString& cle, const QString& portee, const QString& nom, int32_t utilisateur, const QString& texte)
{
    TxTenuePoste::DansTransaction(Connexion(), [&] {
        if (MettreAJour(cle, portee, nom, utilisateur, texte) > 0)
            return;
        try {
            TxRequete q(Connexion(), QStringLiteral("INSERT INTO LISTES_DISPOSITIONS (CLE_LISTE, ID_UTILISATEUR, PORTEE, NOM, "
                                                    "CONTENU) VALUES (:L, :U, :P, :N, :C)"));
            q.Lier(QStringLiteral("L"), cle).Lier(QStringLiteral("P"), portee).Lier(QStringLiteral("N"), nom);
            // User 0 is stored as NULL, the value that Identite and Lister look for in shared
            // rows.
            q.Lier(QStringLiteral("U"), utilisateur == 0 ? QVariant() : QVariant(utilisateur));
            q.Lier(QStringLiteral("C"), texte);
            q.Executer();
        } catch (const std::exception& e) {
            // A unique-key violation is the one error handled here, since it shows that the row
            // now exists; the others leave the transaction block.
            if (!EstDoublon(e))
                throw;
            MettreAJour(cle, portee, nom, utilisateur, texte);
        }
    });
}

// A refusal by DepuisJson and an exception raised while parsing both come out as false, so callers
// have a single failure to test.
bool LireDisposition(const QString& texte, TxDispositionListe& d)
{
    try {
        return d.DepuisJson(texte);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool TxDispositions::ChargerEtat(const QString& cleListe, TxDispositionListe& disposition)
{
    try {
        QString texte;
        if (!Lire(cleListe, Etat, QString(), Utilisateur(), texte) || !LireDisposition(texte, disposition))
            return false;
        // Set after parsing, so scope and name follow the row that was read, whatever the JSON put
        // in them.
        disposition.Portee = pdEtat;
        disposition.Nom.clear();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TxDispositions::EnregistrerEtat(const QString& cleListe, const TxDispositionListe& disposition)
{
    try {
        // The JSON is built inside the try: a failure to produce it is absorbed like a database
        // one.
        Ecrire(cleListe, Etat, QString(), Utilisateur(), disposition.VersJson());
    } catch (const std::exception&) {
    }
}

// Uses the same scope and name as ChargerEtat, so a key given here must differ from the keys of
// lists: with an equal key the text and the list's state would overwrite each other.
bool TxDispositions::ChargerTexte(const QString& cle, QString& texte)
{
    try {
        return Lire(cle, Etat, QString(), Utilisateur(), texte);
    } catch (const std::exception&) {
        texte.clear();
        return false;
    }
}

// A blank text does replace the stored one, but Lire then refuses it and ChargerTexte answers
// false, as if nothing had been saved.
void TxDispositions::EnregistrerTexte(const QString& cle, const QString& texte)
{
    try {
        Ecrire(cle, Etat, QString(), Utilisateur(), texte);
    } catch (const std::exception&) {
    }
}

bool TxDispositions::ChargerNommee(const QString& cleListe, const QString& nom, TxDispositionListe& disposition)
{
    try {
        QString texte;
        TxPorteeDisposition portee;
        if (Lire(cleListe, Nommee, nom, Utilisateur(), texte))
            portee = pdNommee;
        else if (Lire(cleListe, Maison, nom, 0, texte))
            portee = pdMaison;
        else
            return false;
        // A personal layout that is found but cannot be parsed ends the search: the shared one of
        // the same name is not tried.
        if (!LireDisposition(texte, disposition))
            return false;
        disposition.Portee = portee;
        disposition.Nom = nom;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TxDispositions::EnregistrerNommee(const QString& cleListe, const QString& nom, const TxDispositionListe& disposition,
                                       bool maison)
{
    // Trimmed before the test and the save, so " Stock " and "Stock" write the same row.
    const QString n = nom.trimmed();
    if (n.isEmpty())
        throw Exception(Traduire(QStringLiteral("Une disposition enregistrée doit porter un nom.")));
    // One flag picks both scope and user, which must agree: MAISON goes with 0, NOMMEE with the
    // session's user. A mixed pair would write a row that ChargerNommee does not find.
    Ecrire(cleListe, maison ? Maison : Nommee, n, maison ? 0 : Utilisateur(), disposition.VersJson());
}

// Expects the name as stored, such as Lister returns it. Deleting a name that has no row changes
// nothing and raises nothing here.
void TxDispositions::Supprimer(const QString& cleListe, const QString& nom, bool maison)
{
    TxTenuePoste::DansTransaction(Connexion(), [&] {
        TxRequete q(Connexion(), QStringLiteral("DELETE FROM LISTES_DISPOSITIONS WHERE ") + Identite);
        q.Lier(QStringLiteral("L"), cleListe).Lier(QStringLiteral("P"), maison ? Maison : Nommee);
        q.Lier(QStringLiteral("N"), nom).Lier(QStringLiteral("U"), maison ? 0 : Utilisateur());
        q.Executer();
    });
}

// Also removes what EnregistrerTexte saved under the same key, both being ETAT rows of the user.
void TxDispositions::OublierEtat(const QString& cleListe)
{
    try {
        TxTenuePoste::DansTransaction(Connexion(), [&] {
            Connexion().Executer(QStringLiteral("DELETE FROM LISTES_DISPOSITIONS WHERE CLE_LISTE = ? AND PORTEE = 'ETAT' "
                                                "AND ID_UTILISATEUR = ?"),
                                 {cleListe, Utilisateur()});
        });
    } catch (const std::exception&) {
    }
}

// Sorting on the stored words puts MAISON before NOMMEE; renaming a scope could change the order
// shown to the user.
QVector<TxEntreeDisposition> TxDispositions::Lister(const QString& cleListe)
{
    QVector<TxEntreeDisposition> r;
    TxRequete q(Connexion(), QStringLiteral("SELECT ID_DISPOSITION, NOM, PORTEE, IMPOSEE FROM LISTES_DISPOSITIONS "
                                            "WHERE CLE_LISTE = :L AND PORTEE <> 'ETAT' "
                                            "AND (ID_UTILISATEUR = :U OR ID_UTILISATEUR IS NULL) ORDER BY PORTEE, NOM"));
    q.Lier(QStringLiteral("L"), cleListe).Lier(QStringLiteral("U"), Utilisateur());
    // Ouvrir already stands on the first row when it returns true, hence Suivant only from the
    // second; no row gives an empty vector.
    for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant())
        r << TxEntreeDisposition{q.Champ(0).Entier(), q.Champ(1).Texte(), PorteeDe(q.Champ(2).Texte()), cleListe,
                                 q.Champ(3).Booleen(false)};
    return r;
}

bool TxDispositions::DroitCommunes(TxDroit droit)
{
    return Session().AExplicite(QStringLiteral("PARAM.DISPOSITIONS"), droit);
}

bool TxDispositions::ChargerImposee(const QString& cleListe, TxDispositionListe& disposition, QString& nom)
{
    try {
        // Ordering by name makes the choice stable should several rows be marked.
        TxRequete q(Connexion(), QStringLiteral("SELECT FIRST 1 NOM, CONTENU FROM LISTES_DISPOSITIONS WHERE CLE_LISTE = :L "
                                                "AND PORTEE = 'MAISON' AND IMPOSEE = TRUE ORDER BY NOM"),
                    fb::ModePreparation::Gardee);
        q.Lier(QStringLiteral("L"), cleListe);
        if (!q.Ouvrir())
            return false;
        // Both columns are copied out before Fermer ends the cursor they are read from.
        const QString n = q.Champ(0).Texte();
        const QString texte = q.Champ(1).Texte();
        q.Fermer();
        if (!LireDisposition(texte, disposition))
            return false;
        // Assigned once the layout is parsed: on false the caller's name keeps its value.
        nom = n;
        disposition.Portee = pdMaison;
        disposition.Nom = n;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TxDispositions::Imposer(const QString& cleListe, const QString& nom, bool imposee)
{
    TxTenuePoste::DansTransaction(Connexion(), [&] {
        // Every mark of the list is dropped before one is set: imposing B while A is imposed
        // clears A, then marks B. A name that matches no shared row thus leaves the list with
        // none.
        Connexion().Executer(QStringLiteral("UPDATE LISTES_DISPOSITIONS SET IMPOSEE = FALSE WHERE CLE_LISTE = ? AND PORTEE = 'MAISON'"),
                             {cleListe});
        if (imposee)
            Connexion().Executer(QStringLiteral("UPDATE LISTES_DISPOSITIONS SET IMPOSEE = TRUE WHERE CLE_LISTE = ? "
                                                "AND PORTEE = 'MAISON' AND NOM = ?"),
                                 {cleListe, nom.trimmed()});
    });
}

QVector<TxEntreeDisposition> TxDispositions::ListerCommunes()
{
    QVector<TxEntreeDisposition> r;
    TxRequete q(Connexion(), QStringLiteral("SELECT ID_DISPOSITION, CLE_LISTE, NOM, IMPOSEE FROM LISTES_DISPOSITIONS "
                                            "WHERE PORTEE = 'MAISON' ORDER BY CLE_LISTE, NOM"));
    // The key is column 1 and the name column 2 here, whereas Lister has the name in column 1; the
    // indexes must follow the SELECT.
    for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant())
        r << TxEntreeDisposition{q.Champ(0).Entier(), q.Champ(2).Texte(), pdMaison, q.Champ(1).Texte().trimmed(),
                                 q.Champ(3).Booleen(false)};
    return r;
}

} // namespace zov

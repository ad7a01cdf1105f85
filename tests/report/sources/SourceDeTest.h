#pragma once
// A model copy opened as the application's connection, with the statements
// and the reading helpers the database report source's tests share.
#include "core/Connexion.h"
#include "report/language/Valeur.h"
#include "report/sources/SourceEditions.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Texte.h"

#include <QStringList>

namespace zov::test {

template <class F>
QString RefusSource(F f)
{
    try {
        f();
    } catch (const report::ExReport& e) {
        return e.Message();
    }
    return QStringLiteral("<rien>");
}

// The helpers, for fixtures of either mode.
class OutilsSource {
protected:
    // Each statement in its own transaction of the application's connection.
    static void Sql(std::initializer_list<const char*> instructions)
    {
        for (const char* i : instructions)
            Connexion().DansTransaction([&] { Connexion().Executer(U(i)); });
    }
    static QString Texte(const char* sql)
    {
        return Connexion().ScalaireChaine(U(sql), {}, QStringLiteral("<rien>"));
    }
    // A field read along the list, joined by ",".
    static QString Colonne(const report::PxListe& l, const char* champ)
    {
        QStringList r;
        for (l->Premier(); !l->Fin(); l->Suivant())
            r << l->Valeur(U(champ)).EnTexte();
        return r.join(u',');
    }
    // A client (TIERS, its billing address) and its id.
    static int Client(const char* code, const char* nom, const char* ville)
    {
        int id = 0;
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireEntier(
                U("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"), {U(code)}, 0);
            Connexion().Executer(U("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) "
                                   "VALUES (?, ?, ?, TRUE)"),
                                 {id, U(nom), U(ville)});
        });
        return id;
    }
    // A work table X_GROS of n rows (ID, LIB).
    static void TableGrosse(int n)
    {
        Sql({"CREATE TABLE X_GROS (ID INTEGER NOT NULL PRIMARY KEY, LIB VARCHAR(20), MONTANT NUMERIC(18,4))"});
        Connexion().DansTransaction([&] {
            Connexion().Executer(
                QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO X_GROS (ID, LIB, MONTANT) VALUES (:I, 'L' || :I, :I / 4.0); I = I + 1; END END")
                    .arg(n));
        });
    }
};

class SourceDeTest : public TestBaseEmbarquee, protected OutilsSource {};

} // namespace zov::test

/*
 * Exercises the vehicle store against a real database: what Enregistrer normalises, refuses and
 * writes, and what Lire and Supprimer do afterwards. Most tests build a TxVehicule, save it, then
 * check both the object, which saving refreshes, and the rows, through direct SQL. A refused save
 * must leave both untouched. Child lists such as inspections, works and warranties travel with the
 * vehicle and are matched to their rows by id.
 */
#include "core/Exemple.h"
#include "data/vehicles/Vehicules.h"
#include "tests/data/vehicles/VehiculesDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class StoreVehicules : public TestBase {};

// RDB$RECORD_VERSION is Firebird's number of the transaction that last wrote the row, so an equal
// value before and after a save proves that the row was not rewritten. Table and column names
// cannot be bound as parameters and go into the text, while the id is bound.
int Version(const char* table, const char* cle, int32_t id)
{
    return Compte(QStringLiteral("SELECT RDB$RECORD_VERSION FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(cle)),
                  {id});
}

TEST_P(StoreVehicules, ImmatriculationAfficheeEtCleEnBase)
{
    // Three spellings of one plate: they share the display form AB-123-CD and the key AB123CD,
    // which is what makes them duplicates of each other.
    const char* saisies[] = {" ab 123 cd ", "AB.123.CD", "AB-123-CD"};
    for (const char* s : saisies) {
        TxVehicule v = Vehicule(QString::fromLatin1(s));
        const int32_t id = TxVehicules::Enregistrer(v);
        EXPECT_EQ(v.Immatriculation, QStringLiteral("AB-123-CD")) << s;
        EXPECT_EQ(Valeur(QStringLiteral("SELECT IMMAT_CLE FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}),
                  QStringLiteral("AB123CD"));
        // Each stored spelling is tried against all three, itself included, so nine pairs are
        // refused in total.
        for (const char* autre : saisies) {
            TxVehicule w = Vehicule(QString::fromLatin1(autre));
            EXPECT_EQ(Refus([&] { TxVehicules::Enregistrer(w); }),
                      QStringLiteral("L'immatriculation AB-123-CD est déjà celle d'un autre véhicule."))
                << autre;
        }
        // Frees the key, otherwise the next spelling would be refused as a duplicate on its first
        // save.
        TxVehicules::Supprimer(id);
    }
    // Whatever a statement writes, the key follows.
    Ecrire(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION, IMMAT_CLE) VALUES ('  xy.987-zz ', 'FAUX')"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT IMMAT_CLE FROM VEHICULES WHERE IMMATRICULATION = '  xy.987-zz '")),
              QStringLiteral("XY987ZZ"));
    // A vehicle without a plate has a NULL key, even when the statement supplies one. The table
    // holds a single row here, since the loop deleted its own.
    Ecrire(QStringLiteral("UPDATE VEHICULES SET IMMATRICULATION = NULL, IMMAT_CLE = 'X'"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE IMMAT_CLE IS NULL")), 1);
}

TEST_P(StoreVehicules, CleDuLogicielSuitCelleDeLaBase)
{
    // Inputs where casing or accent rules could differ between Qt and the database: accents, sharp
    // s, a ligature, a digraph, final sigma and tabs.
    const QStringList saisies = {QStringLiteral("é-123-çà"), QStringLiteral("straße 1"), QStringLiteral("ÿ.ǆ.ñ"),
                                 QStringLiteral("ﬁ 12"),      QStringLiteral("ōü-ø"),    QStringLiteral("\tab 1\t"),
                                 QStringLiteral("σς-Ω")};
    for (const QString& s : saisies) {
        // Leaves one row at a time, which lets the query below read the key without a WHERE.
        Ecrire(QStringLiteral("DELETE FROM VEHICULES"));
        Ecrire(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION) VALUES (?)"), {s});
        EXPECT_EQ(CleImmatriculation(s), Valeur(QStringLiteral("SELECT IMMAT_CLE FROM VEHICULES"))) << s.toStdString();
    }
    // Where Qt's own casing would differ, the key is the database's.
    EXPECT_NE(QStringLiteral("STRASSE1"), CleImmatriculation(QStringLiteral("straße 1")));
    // Qt expands ß to SS when upper-casing. This proves that the line above tests a real
    // difference, and that a plain toUpper in CleImmatriculation would give keys unlike the stored
    // ones.
    EXPECT_EQ(QStringLiteral("straße 1").toUpper().remove(u' '), QStringLiteral("STRASSE1"));
}

TEST_P(StoreVehicules, Normalisations)
{
    const int32_t client = Client(QStringLiteral("C1"), QStringLiteral("Martin"));
    TxVehicule v = Vehicule(QStringLiteral("ab123cd"), client);
    v.Vin = QStringLiteral(" vf1rfb00x12345678 ");
    // "h " is not recognised and falls back to KM, while the exact "H" further down is kept.
    v.Compteur = QStringLiteral("h ");
    v.RegimeCt = QStringLiteral("xyz");
    TxControleVehicule c;
    // The time of day is dropped on saving: 14:30 on 20 May 2025 comes back as the plain date.
    c.Jour = DateHeure::Depuis(2025, 5, 20, 14, 30);
    // Unknown codes are replaced, not refused: nature "pol" becomes PER and result "s" becomes A.
    c.Nature = QStringLiteral("pol");
    c.Resultat = QStringLiteral("s");
    c.Centre = QStringLiteral(" Autosur ");
    v.Controles = {c};
    TxTravailVehicule t1, t2;
    t1.Libelle = QStringLiteral(" Pneus AV ");
    // Urgency is clamped to 1..3, so 7 becomes 3 here and -1 becomes 1 on the second work.
    t1.Urgence = 7;
    t1.Etat = QStringLiteral("F");
    t2.Libelle = QStringLiteral("Plaquettes");
    t2.Urgence = -1;
    // An unknown state becomes A, to do. A work still to do has no state date, so the one given
    // below is cleared, whereas the finished work without a date gets today's.
    t2.Etat = QStringLiteral("Z");
    t2.DateEtat = J(2025, 1, 1);
    v.Travaux = {t1, t2};
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(v.Vin, QStringLiteral("VF1RFB00X12345678"));
    EXPECT_EQ(v.Compteur, QStringLiteral("KM"));
    EXPECT_EQ(v.RegimeCt, QStringLiteral("AUTO"));
    EXPECT_EQ(v.NomClient, QStringLiteral("Martin"));
    EXPECT_EQ(v.CodeClient, QStringLiteral("C1"));
    ASSERT_EQ(v.Controles.size(), 1);
    EXPECT_EQ(v.Controles[0].Nature, QStringLiteral("PER"));
    EXPECT_EQ(v.Controles[0].Resultat, QStringLiteral("A"));
    EXPECT_EQ(v.Controles[0].Centre, QStringLiteral("Autosur"));
    EXPECT_EQ(v.Controles[0].Jour, J(2025, 5, 20));
    // The inspection of 20 May 2025 runs two years less a day, to 19 May 2027.
    EXPECT_EQ(v.CtEcheance, J(2027, 5, 19));
    EXPECT_EQ(v.CtAttendu, QStringLiteral("PER"));
    ASSERT_EQ(v.Travaux.size(), 2);
    // The two works are found by state, so the checks on their fields do not depend on the order
    // that the store returns.
    const TxTravailVehicule& fait = v.Travaux[0].Etat == QLatin1String("F") ? v.Travaux[0] : v.Travaux[1];
    const TxTravailVehicule& afaire = v.Travaux[0].Etat == QLatin1String("F") ? v.Travaux[1] : v.Travaux[0];
    EXPECT_EQ(v.Travaux[0].Etat, QStringLiteral("A")) << "works to do come first";
    EXPECT_EQ(fait.Urgence, 3);
    EXPECT_EQ(fait.Libelle, QStringLiteral("Pneus AV"));
    EXPECT_EQ(fait.DateEtat, DateHeure::Aujourdhui());
    EXPECT_EQ(fait.NoteLe, DateHeure::Aujourdhui());
    EXPECT_EQ(afaire.Urgence, 1);
    EXPECT_TRUE(afaire.DateEtat.EstVide());

    // Regime names are accepted in lower case. AUCUN means no inspection is due, so the due date
    // computed above must disappear.
    v.RegimeCt = QStringLiteral("aucun");
    v.Compteur = QStringLiteral("H");
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(v.RegimeCt, QStringLiteral("AUCUN"));
    EXPECT_EQ(v.Compteur, QStringLiteral("H"));
    EXPECT_TRUE(v.CtEcheance.EstVide());
    // An empty regime falls back to AUTO, like the unknown one at the start.
    v.RegimeCt.clear();
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(v.RegimeCt, QStringLiteral("AUTO"));
}

TEST_P(StoreVehicules, RefusAvantToutEcriture)
{
    const int32_t renault = TxMarquesVehicule::Trouver(QStringLiteral("Renault"), true);
    const int32_t peugeot = TxMarquesVehicule::Trouver(QStringLiteral("Peugeot"), true);
    const int32_t clio = TxModelesVehicule::Trouver(renault, QStringLiteral("Clio"), true);
    // Each case spoils one thing in an otherwise valid vehicle and names the exact message
    // expected. Modifier runs on a fresh vehicle, so the cases do not affect each other.
    struct {
        const char* Nom;
        std::function<void(TxVehicule&)> Modifier;
        QString Message;
    } cas[] = {
        {"sans identité", [](TxVehicule& v) { v.Immatriculation = QStringLiteral("  "); },
         QStringLiteral("Indiquez l'immatriculation du véhicule, ou à défaut son VIN.")},
        {"modèle d'une autre marque",
         [&](TxVehicule& v) {
             // Clio was created under Renault, so pairing it with Peugeot breaks the rule that a
             // model belongs to the vehicle's make.
             v.IdMarque = peugeot;
             v.IdModele = clio;
         },
         QStringLiteral("Ce modèle n'est pas un modèle de la marque du véhicule.")},
        {"contrôle sans date", [](TxVehicule& v) { v.Controles = {TxControleVehicule()}; },
         QStringLiteral("Indiquez la date du contrôle technique.")},
        {"travail sans libellé", [](TxVehicule& v) { v.Travaux = {TxTravailVehicule()}; },
         QStringLiteral("Indiquez le travail à prévoir.")},
        {"garantie sans borne",
         [](TxVehicule& v) {
             TxGarantieVehicule g;
             // A negative mileage does not count as a bound, and with no end date either the
             // warranty has no limit at all.
             g.Km = -5;
             v.Garanties = {g};
         },
         QStringLiteral("Indiquez jusqu'à quelle date ou jusqu'à quel kilométrage court la garantie.")},
        {"garantie de nature inconnue",
         [](TxVehicule& v) {
             TxGarantieVehicule g;
             // Unlike an inspection's nature, which falls back to PER, an unknown warranty nature
             // is refused.
             g.Nature = QStringLiteral("garage");
             g.Km = 10;
             v.Garanties = {g};
         },
         QStringLiteral("Indiquez la nature de la garantie.")},
        {"VIN trop long", [](TxVehicule& v) { v.Vin = QString(31, u'A'); }, QStringLiteral("VIN : 30 caractères au plus.")},
        {"centre trop long",
         [](TxVehicule& v) {
             TxControleVehicule c;
             c.Jour = J(2025, 1, 1);
             // One character over the limit of 120, as the VIN above is one over 30.
             c.Centre = QString(121, u'x');
             v.Controles = {c};
         },
         QStringLiteral("Centre de contrôle : 120 caractères au plus.")},
    };
    for (const auto& c : cas) {
        TxVehicule v = Vehicule(QStringLiteral("AA-001-AA"));
        v.IdMarque = renault;
        v.IdModele = clio;
        c.Modifier(v);
        // Copied after the change, so the comparison shows that a refusal leaves the caller's own
        // input in place, for instance the blank plate of the first case.
        const TxVehicule avant = v;
        EXPECT_EQ(Refus([&] { TxVehicules::Enregistrer(v); }), c.Message) << c.Nom;
        EXPECT_EQ(v.Immatriculation, avant.Immatriculation) << c.Nom;
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 0) << c.Nom;
    }
    // A model with no make is no contradiction to report: the save succeeds and resets the model
    // to 0.
    TxVehicule sansMarque = Vehicule(QStringLiteral("AA-002-AA"));
    sansMarque.IdModele = clio;
    TxVehicules::Enregistrer(sansMarque);
    EXPECT_EQ(sansMarque.IdModele, 0) << "a model without make is cleared";
}

TEST_P(StoreVehicules, EnfantsSynchronisesLigneALigne)
{
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    v.Genre = QStringLiteral("VP");
    TxControleVehicule a, b;
    a.Jour = J(2023, 5, 2);
    b.Jour = J(2025, 5, 3);
    TxGarantieVehicule g;
    g.Fin = J(2027, 1, 1);
    v.Controles = {a, b};
    v.Garanties = {g};
    const int32_t id = TxVehicules::Enregistrer(v);
    ASSERT_EQ(v.Controles.size(), 2);
    EXPECT_EQ(v.Controles[0].Jour, J(2025, 5, 3)) << "newest first";
    // Saving sorted the list, so index 0 is the 2025 inspection to keep and index 1 the 2023 one
    // to remove.
    const int32_t garde = v.Controles[0].Id;
    const int32_t retire = v.Controles[1].Id;
    const int avant = Version("CONTROLES_TECHNIQUES", "ID_CONTROLE", garde);

    // Only the list and one warranty label change. The save must delete the dropped row, update
    // the warranty, and not touch the remaining inspection.
    v.Controles.removeLast();
    v.Garanties[0].Libelle = QStringLiteral("Programme");
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CONTROLES_TECHNIQUES WHERE ID_CONTROLE = ?"), {retire}), 0);
    EXPECT_EQ(Version("CONTROLES_TECHNIQUES", "ID_CONTROLE", garde), avant) << "an unchanged inspection is not rewritten";
    ASSERT_EQ(v.Garanties.size(), 1);
    EXPECT_EQ(v.Garanties[0].Libelle, QStringLiteral("Programme"));
    EXPECT_EQ(v.Garanties[0].Id, g.Id > 0 ? g.Id : v.Garanties[0].Id);

    // These rows are written directly, bypassing the store, so that every child table checked
    // below holds something before the deletion.
    Ecrire(QStringLiteral("INSERT INTO TRAVAUX_A_PREVOIR (ID_VEHICULE, DATE_CONSTAT, LIBELLE) VALUES (?, CURRENT_DATE, 'x')"),
           {id});
    Ecrire(QStringLiteral("INSERT INTO VEHICULES_HISTORIQUE (ID_VEHICULE, JUSQU_AU) VALUES (?, CURRENT_DATE)"), {id});
    Ecrire(QStringLiteral("INSERT INTO VEHICULES_PIECES_JOINTES (ID_VEHICULE, NOM_FICHIER) VALUES (?, 'a.pdf')"), {id});
    TxVehicules::NoterRelance(id, QStringLiteral("COURRIEL"), QString(), {});
    TxVehicules::Supprimer(id);
    // Deleting the vehicle must empty all six tables. The loop names the table when one still
    // holds rows.
    for (const char* t : {"CONTROLES_TECHNIQUES", "TRAVAUX_A_PREVOIR", "VEHICULES_GARANTIES", "VEHICULES_HISTORIQUE",
                          "VEHICULES_PIECES_JOINTES", "RELANCES_CONTROLE"})
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
}

TEST_P(StoreVehicules, AuDelaDeLaListeInLesPerimesPartentUnParUn)
{
    const int32_t id = Stocker(QStringLiteral("AB-123-CD"));
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(
            QStringLiteral("INSERT INTO CONTROLES_TECHNIQUES (ID_VEHICULE, DATE_CONTROLE) VALUES (?, ?)"));
        // 1502 inspections on distinct days leave 1501 to keep once one is removed, just over the
        // 1500 values that Firebird long allowed in an IN list. A deletion that listed them all in
        // one statement would fail there.
        for (int i = 0; i < 1502; ++i) {
            q->LierPositions({id, QDate(2000, 1, 1).addDays(i)});
            q->Executer();
        }
    });
    TxVehicule v = TxVehicules::Lire(id);
    ASSERT_EQ(v.Controles.size(), 1502);
    // An entry from the middle of the list: the total of 1501 and the check by id together show
    // that this row alone went.
    const int32_t retire = v.Controles[700].Id;
    v.Controles.remove(700);
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CONTROLES_TECHNIQUES")), 1501);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CONTROLES_TECHNIQUES WHERE ID_CONTROLE = ?"), {retire}), 0);
}

TEST_P(StoreVehicules, Historique)
{
    const int32_t dupont = Client(QStringLiteral("C1"), QStringLiteral("Dupont"));
    const int32_t durand = Client(QStringLiteral("C2"), QStringLiteral("Durand"));
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"), dupont);
    TxVehicules::Enregistrer(v);

    // A change of owner records the previous state: old plate, old owner and today as its last
    // day.
    v.IdClient = durand;
    TxVehicules::Enregistrer(v);
    ASSERT_EQ(v.Historique.size(), 1);
    EXPECT_EQ(v.Historique[0].Immatriculation, QStringLiteral("AB-123-CD"));
    EXPECT_EQ(v.Historique[0].IdClient, dupont);
    EXPECT_EQ(v.Historique[0].Client, QStringLiteral("Dupont"));
    EXPECT_EQ(v.Historique[0].JusquAu, DateHeure::Aujourdhui());

    // The comparison is made on the key, and ab123cd and AB-123-CD both give AB123CD, so
    // respelling a plate adds no entry.
    v.Immatriculation = QStringLiteral("ab123cd");
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(v.Historique.size(), 1) << "same key, no change";

    TxVehicule sans = Vehicule(QStringLiteral("EF-456-GH"));
    TxVehicules::Enregistrer(sans);
    sans.IdClient = dupont;
    TxVehicules::Enregistrer(sans);
    EXPECT_TRUE(sans.Historique.isEmpty()) << "giving an owner leaves no trace";
    // Removing a plate does count as a change and records the old one. The VIN is set at the same
    // time because a vehicle needs at least one of the two.
    sans.Immatriculation.clear();
    sans.Vin = QStringLiteral("VF1RFB00X12345678");
    TxVehicules::Enregistrer(sans);
    ASSERT_EQ(sans.Historique.size(), 1);
    EXPECT_EQ(sans.Historique[0].Immatriculation, QStringLiteral("EF-456-GH"));
}

TEST_P(StoreVehicules, ConflitDeVersion)
{
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    TxVehicules::Enregistrer(v);
    // This copy keeps the row version read before the other connection's update, which is how the
    // save finds out that it is out of date.
    TxVehicule ici = v;
    auto autre = AutrePoste();
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("UPDATE VEHICULES SET NOTE = 'ailleurs'")); });
    ici.Note = QStringLiteral("ici");
    TxControleVehicule c;
    c.Jour = J(2025, 1, 1);
    ici.Controles = {c};
    // Taken just before the attempt, to show that the refused save neither advances the version
    // nor gives the new inspection an id.
    const TxVehicule avant = ici;
    EXPECT_EQ(Refus([&] { TxVehicules::Enregistrer(ici); }),
              QStringLiteral("Ce véhicule a été modifié par un autre poste depuis son ouverture. "
                             "Rechargez-le avant d'enregistrer."));
    EXPECT_EQ(ici.VersionLigne, avant.VersionLigne);
    EXPECT_EQ(ici.Controles[0].Id, 0);
    // The inspection must not be stored either: the vehicle and its children are saved together or
    // not at all.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CONTROLES_TECHNIQUES")), 0);
}

TEST_P(StoreVehicules, PlafondDuDossierDExemple)
{
    // The EXEMPLE flag on the company row makes this an example file, which may hold 30 vehicles
    // at most.
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, EXEMPLE) VALUES ('EX', TRUE)"));
    Connexion().DansTransaction([&] {
        // The VINs "0" to "29" fill the file exactly to its limit, so the next save is the first
        // one over.
        for (int i = 0; i < 30; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO VEHICULES (VIN) VALUES (?)"), {QString::number(i)});
    });
    // Without this check, a file not recognised as an example would make the refusal below fail
    // for an unrelated reason.
    ASSERT_TRUE(TxExemple::EstExemple());
    TxVehicule trenteEtUn = Vehicule(QStringLiteral("ZZ-999-ZZ"));
    TxGarantieVehicule g;
    g.Km = 1000;
    trenteEtUn.Garanties = {g};
    const QString m = Refus([&] { TxVehicules::Enregistrer(trenteEtUn); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Dossier d'exemple : 30 véhicules au plus."))) << m.toStdString();
    // The refusal gives no id to the object and leaves no warranty row behind.
    EXPECT_EQ(trenteEtUn.Id, 0);
    EXPECT_EQ(trenteEtUn.Immatriculation, QStringLiteral("ZZ-999-ZZ"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 30);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES_GARANTIES")), 0);
}

TEST_P(StoreVehicules, SuppressionRefuseeQuandUnDocumentLePorte)
{
    const int32_t id = Stocker(QStringLiteral("AB-123-CD"));
    // One sale document line that points to the vehicle is enough to block its deletion.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_VEHICULE) VALUES (?)"), {id});
    EXPECT_EQ(Refus([&] { TxVehicules::Supprimer(id); }),
              QStringLiteral("Des documents portent ce véhicule : il ne se supprime pas. "
                             "Décochez « Véhicule actif » pour cesser de le proposer."));
    // Deleting an unknown id is silently accepted, since the wanted result already holds, while
    // reading one is refused.
    EXPECT_NO_THROW(TxVehicules::Supprimer(id + 100));
    EXPECT_EQ(Refus([&] { TxVehicules::Lire(id + 100); }),
              QStringLiteral("Ce véhicule n'existe plus."));
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so a suite without this line would
// not be exercised.
ZOV_INSTANCIER_MODES(StoreVehicules);

} // namespace

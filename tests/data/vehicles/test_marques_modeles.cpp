/*
 * Checks the reference lists that vehicles point to: makes, their models and the paint rates. Each
 * test saves an entry, provokes the refusals, then attaches a vehicle to see that an entry in use
 * cannot be deleted. The last test goes round these checks with plain SQL and a second connection,
 * to show that the unique keys of the database hold by themselves. The message helpers differ
 * accordingly: Refus for the refusals of the store, RefusBase for those raised by the database.
 */
#include "data/vehicles/Vehicules.h"
#include "tests/data/vehicles/VehiculesDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class Referentiels : public TestVehicules {};

TEST_F(Referentiels, Marques)
{
    TxMarqueVehicule m = TxMarquesVehicule::Nouveau();
    m.Nom = QStringLiteral(" Renault ");
    const int32_t id = TxMarquesVehicule::Enregistrer(m);
    EXPECT_EQ(m.Nom, QStringLiteral("Renault"));
    // m received its id from the first save, so the duplicate check has to leave out the row being
    // saved.
    EXPECT_NO_THROW(TxMarquesVehicule::Enregistrer(m)) << "saved again under its own name";
    TxMarqueVehicule doublon;
    doublon.Nom = QStringLiteral("Renault");
    EXPECT_EQ(Refus([&] { TxMarquesVehicule::Enregistrer(doublon); }), QStringLiteral("Cette marque existe déjà."));
    TxMarqueVehicule casse;
    casse.Nom = QStringLiteral("RENAULT");
    EXPECT_NO_THROW(TxMarquesVehicule::Enregistrer(casse)) << "names compare exactly";
    EXPECT_EQ(TxMarquesVehicule::Trouver(QStringLiteral("Renault"), true), id);
    // The leading blank is trimmed before the name is searched and created, so the next call finds
    // the same row instead of adding a second Dacia.
    const int32_t dacia = TxMarquesVehicule::Trouver(QStringLiteral(" Dacia"), true);
    EXPECT_EQ(TxMarquesVehicule::Trouver(QStringLiteral("Dacia"), true), dacia);
    EXPECT_EQ(TxMarquesVehicule::Trouver(QStringLiteral("  "), true), 0);
    // Renault, RENAULT and Dacia: the repeated searches and the blank name added nothing.
    EXPECT_EQ(TxMarquesVehicule::Liste(false).size(), 3);

    // Keeps the state before the next save, which makes this copy outdated once m is written.
    TxMarqueVehicule perime = m;
    m.Actif = false;
    TxMarquesVehicule::Enregistrer(m);
    EXPECT_EQ(Refus([&] { TxMarquesVehicule::Enregistrer(perime); }),
              QStringLiteral("Cette marque a été modifiée par un autre poste depuis son ouverture. "
                             "Rechargez-la avant d'enregistrer."));
    EXPECT_EQ(TxMarquesVehicule::Liste(true).size(), 2);

    // Renault is inactive at this point and the vehicle still saves with it: the flag stops a make
    // from being proposed, not from being carried.
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    v.IdMarque = id;
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(Refus([&] { TxMarquesVehicule::Supprimer(id); }),
              QStringLiteral("Des véhicules portent cette marque : elle ne se supprime pas. "
                             "Décochez « Marque active » pour cesser de la proposer."));
    // Dacia has a model but no vehicle. Only vehicles block the deletion of a make; its models do
    // not, and they are deleted with it.
    TxModelesVehicule::Trouver(dacia, QStringLiteral("Sandero"), true);
    TxMarquesVehicule::Supprimer(dacia);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MODELES_VEHICULE")), 0) << "models go with their make";
    EXPECT_EQ(Refus([&] { TxMarquesVehicule::Lire(dacia); }), QStringLiteral("Cette marque n'existe plus."));
}

TEST_F(Referentiels, Modeles)
{
    const int32_t renault = TxMarquesVehicule::Trouver(QStringLiteral("Renault"), true);
    const int32_t peugeot = TxMarquesVehicule::Trouver(QStringLiteral("Peugeot"), true);
    // Without a make nothing is created, even though creation is asked for, and the id returned is
    // 0.
    EXPECT_EQ(TxModelesVehicule::Trouver(0, QStringLiteral("Clio"), true), 0);
    const int32_t clio = TxModelesVehicule::Trouver(renault, QStringLiteral("Clio"), true);
    EXPECT_GT(TxModelesVehicule::Trouver(peugeot, QStringLiteral("Clio"), true), 0) << "names are unique per make";
    TxModeleVehicule m = TxModelesVehicule::Lire(clio);
    EXPECT_EQ(m.Marque, QStringLiteral("Renault"));
    // The save ignores the make set here and puts the stored one back into the object, so the
    // caller does not go on with a wrong make.
    m.IdMarque = peugeot;
    TxModelesVehicule::Enregistrer(m);
    EXPECT_EQ(m.IdMarque, renault) << "a model never changes make";
    TxModeleVehicule doublon = TxModelesVehicule::Nouveau(renault);
    doublon.Nom = QStringLiteral("Clio");
    EXPECT_EQ(Refus([&] { TxModelesVehicule::Enregistrer(doublon); }), QStringLiteral("Ce modèle existe déjà pour cette marque."));
    // No make has the id 999, so the new model starts with make 0, and the save refuses it for
    // lack of a make before anything is written.
    TxModeleVehicule orphelin = TxModelesVehicule::Nouveau(999);
    EXPECT_EQ(orphelin.IdMarque, 0);
    orphelin.Nom = QStringLiteral("X");
    EXPECT_EQ(Refus([&] { TxModelesVehicule::Enregistrer(orphelin); }), QStringLiteral("Choisissez la marque du modèle."));

    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    v.IdMarque = renault;
    v.IdModele = clio;
    const int32_t id = TxVehicules::Enregistrer(v);
    EXPECT_EQ(v.Modele, QStringLiteral("Clio"));
    EXPECT_EQ(Refus([&] { TxModelesVehicule::Supprimer(clio); }),
              QStringLiteral("Des véhicules portent ce modèle : il ne se supprime pas. "
                             "Décochez « Modèle actif » pour cesser de le proposer."));
    // The same object is saved a second time without being read again, which works because the
    // first save brought it up to date. Only deleting the vehicle releases the model.
    v.Actif = false;
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(Refus([&] { TxModelesVehicule::Supprimer(clio); }).isEmpty(), false) << "inactive vehicles count too";
    TxVehicules::Supprimer(id);
    EXPECT_NO_THROW(TxModelesVehicule::Supprimer(clio));
}

TEST_F(Referentiels, TarifsPeinture)
{
    TxTarifPeinture t = TxTarifsPeinture::Nouveau();
    t.Code = QStringLiteral(" ab1 ");
    t.Libelle = QStringLiteral(" Blanc ");
    const int32_t id = TxTarifsPeinture::Enregistrer(t);
    EXPECT_EQ(t.Code, QStringLiteral("AB1"));
    EXPECT_EQ(TxTarifsPeinture::IdParCode(QStringLiteral("AB1")), id);
    // The search compares the code as given: the save stores " ab1 " as "AB1", but the search does
    // not change case, so a caller has to pass the stored form.
    EXPECT_EQ(TxTarifsPeinture::IdParCode(QStringLiteral("ab1")), 0);
    TxTarifPeinture doublon;
    doublon.Code = QStringLiteral("ab1");
    doublon.Libelle = QStringLiteral("x");
    EXPECT_EQ(Refus([&] { TxTarifsPeinture::Enregistrer(doublon); }), QStringLiteral("Ce code peinture existe déjà."));
    TxTarifPeinture negatif;
    negatif.Code = QStringLiteral("N");
    negatif.Libelle = QStringLiteral("N");
    // The limit lies at zero: -1 is refused, and the same object passes with 0.
    negatif.Supplement = -1;
    EXPECT_EQ(Refus([&] { TxTarifsPeinture::Enregistrer(negatif); }),
              QStringLiteral("Un tarif peinture n'a pas de valeur négative."));
    negatif.Supplement = 0;
    EXPECT_NO_THROW(TxTarifsPeinture::Enregistrer(negatif));

    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    v.IdTarifPeinture = id;
    TxVehicules::Enregistrer(v);
    // The save fills these from the rate that the id points to; the test never sets them on the
    // vehicle.
    EXPECT_EQ(v.CodePeinture, QStringLiteral("AB1"));
    EXPECT_EQ(v.LibellePeinture, QStringLiteral("Blanc"));
    EXPECT_EQ(Refus([&] { TxTarifsPeinture::Supprimer(id); }),
              QStringLiteral("Des véhicules portent ce code peinture : il ne se supprime pas. "
                             "Décochez « Tarif actif » pour cesser de le proposer."));
}

TEST_F(Referentiels, LesClesUniquesTiennentSansLeControle)
{
    TxMarquesVehicule::Trouver(QStringLiteral("Renault"), true);
    // Each statement is run once so that its row exists, then again in the loop, where it must hit
    // the key. The first needs no run of its own, as Renault was created just above. The second
    // takes its make from the table, which holds a single row here, and so adds exactly one model.
    const struct {
        const char* Sql;
    } cas[] = {{"INSERT INTO MARQUES_VEHICULE (NOM) VALUES ('Renault')"},
               {"INSERT INTO MODELES_VEHICULE (ID_MARQUE, NOM) SELECT ID_MARQUE, 'Clio' FROM MARQUES_VEHICULE"},
               {"INSERT INTO TARIFS_PEINTURE (CODE, LIBELLE) VALUES ('P1', 'x')"},
               {"INSERT INTO ATELIERS (CODE, LIBELLE) VALUES ('MECA', 'x')"}};
    Ecrire(QString::fromLatin1(cas[1].Sql));
    Ecrire(QString::fromLatin1(cas[2].Sql));
    Ecrire(QString::fromLatin1(cas[3].Sql));
    for (const auto& c : cas)
        EXPECT_EQ(RefusBase([&] { Ecrire(QString::fromLatin1(c.Sql)); }),
                  QStringLiteral("Cette valeur existe déjà. Le code doit être unique."))
            << c.Sql;

    // Two workstations saving the same name at once: the other's row is not
    // committed yet when this one checks, so only the key stops the second.
    auto autre = AutrePoste();
    autre->Executer(QStringLiteral("INSERT INTO MARQUES_VEHICULE (NOM) VALUES ('Dacia')"));
    TxMarqueVehicule m;
    m.Nom = QStringLiteral("Dacia");
    const QString course = RefusBase([&] { TxMarquesVehicule::Enregistrer(m); });
    EXPECT_EQ(course, QStringLiteral("Cette valeur existe déjà. Le code doit être unique."));
    // The failed insert must leave the id at 0, or the object would pass for a saved make and its
    // next save would look for a row that is not there.
    EXPECT_EQ(m.Id, 0);
    // An empty transaction on the other connection closes its pending insert, so that the count
    // below sees that row and no second one.
    autre->DansTransaction([] {});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MARQUES_VEHICULE WHERE NOM = 'Dacia'")), 1);
}

} // namespace

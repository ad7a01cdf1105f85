#pragma once
// A migration's surroundings for the tests: a machine of its own whose
// settings file names the target, an old management folder whose databases
// read as bases built in memory, a work folder, a new dossier copied from
// the model, and a clock that always says 15/03/2025 14:03:27.
#include "core/Connexion.h"
#include "migration/Moteur.h"
#include "platform/mdb/BaseMemoire.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace zov::test {

inline const QDateTime MaintenantReprise(QDate(2025, 3, 15), QTime(14, 3, 27));

struct Reprise {
    ConfigDeTest Config;
    QTemporaryDir Racine;
    QString Gestion = Racine.path() + QStringLiteral("/Velcor");
    QString Travail = Racine.path() + QStringLiteral("/travail");
    std::unique_ptr<BaseDeTest> Base;
    QString Ini;
    QHash<QString, TxBaseMemoire> Bases; // by file name
    TxDeroulement Deroulement;

    explicit Reprise(ModeBase mode = ModeBase::Embarque) : Base(std::make_unique<BaseDeTest>(mode)), Ini(Config.ConfigProgramme())
    {
        QDir().mkpath(Gestion);
        ConfigDeTest::Ecrire(Gestion + QStringLiteral("/GestMra.mdb"), "base de gestion");
        TxConnexion::EcrireParams(Ini, Base->Params());
        TxTableMemoire& client = Bases[QStringLiteral("GestMra.mdb")].AjouterTable(
            QStringLiteral("Client"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}});
        client.Ajouter({QStringLiteral("C001"), QStringLiteral("Garage Martin")}).Ajouter({QStringLiteral("C002"), QStringLiteral("Durand")});
        Deroulement.FabriqueBase = [this](const QString& chemin) -> std::unique_ptr<IxBaseAccess> {
            const QString nom = QFileInfo(chemin).fileName();
            if (!Bases.contains(nom))
                throw EAccess(QStringLiteral("pas une base : ") + nom);
            return std::make_unique<TxBaseMemoire>(Bases.value(nom));
        };
        Deroulement.Maintenant = [] { return MaintenantReprise; };
    }
    ~Reprise() { Fermer(); }

    TxOptions Options(bool appliquer = false) const
    {
        TxOptions o;
        o.Gestion = Gestion;
        o.Travail = Travail;
        o.Ini = Ini;
        o.Base = Base->Chemin();
        o.Appliquer = appliquer;
        return o;
    }

    // The process-wide connection on the target, to prepare it or to look.
    void Ouvrir() { Connexion().Ouvrir(Base->Params()); }
    void Fermer()
    {
        if (Connexion().EstOuverte())
            Connexion().Fermer();
    }
    int64_t Compter(const QString& sql, const QVariantList& params = {})
    {
        return Connexion().ScalaireInt64(sql, params, 0);
    }

    // The step of the given title replaced; the shipped ones without a
    // routine made empty, so that a real run is allowed.
    void Remplacer(const QString& titre, std::function<void(TxContexte&)> routine)
    {
        for (TxEtape& e : Deroulement.Etapes) {
            if (e.Titre == titre)
                e.Routine = routine;
            else if (!e.Routine)
                e.Routine = [](TxContexte&) {};
        }
    }

    QString Journal() const { return Travail + QStringLiteral("/rapport_%1_20250315_140327.txt"); }
};

} // namespace zov::test

#pragma once
// A migration's surroundings for the tests: a machine of its own whose
// settings file names the target, an old management folder whose databases
// read as bases built in memory, a work folder, a new dossier copied from
// the model (or created as a user creates one), and a clock that always
// says 15/03/2025 14:03:27.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "migration/Moteur.h"
#include "migration/TablesCherchees.h"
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

// The columns a step names in its query of an old table (the others are
// read by name and may be absent): an empty table of these reads as the
// old product's own empty one.
inline QVector<TxColonneAccess> ColonnesCherchees(const QString& table)
{
    const auto c = [](std::initializer_list<std::pair<const char*, TxCategorieAccess>> l) {
        QVector<TxColonneAccess> r;
        for (const auto& [nom, categorie] : l)
            r.append({QString::fromUtf8(nom), categorie});
        return r;
    };
    const QString t = table;
    if (t == u"Tarif")
        return c({{"CodeArticle", caTexte}, {"CodeTarif", caEntier}, {"Prix", caDecimal}});
    if (t == u"Tva")
        return c({{"Code", caTexte}, {"Taux", caDecimal}});
    if (t.startsWith(u"Entete"))
        return c({{"Code", caTexte}, {"Immatriculation", caTexte}, {"Client", caTexte}, {"Date", caDate}});
    if (t == u"TransfertDoc")
        return c({{"Id", caEntier}});
    if (t == u"Ligne Forfait")
        return c({{"CodeForfait", caTexte}, {"NumeroLigne", caEntier}});
    if (t == u"ModeReglementL")
        return c({{"Code", caTexte}, {"Lig", caEntier}});
    if (t == u"Stock")
        return c({{"CodeArticle", caTexte}, {"CodeDepot", caTexte}, {"StockPhy", caDecimal}});
    if (t == u"MouvementStock")
        return c({{"Compteur", caEntier}, {"Type", caTexte}, {"CodeArticle", caTexte}, {"Date", caDate}, {"Quantite", caDecimal},
                  {"Valorisation", caDecimal}, {"TypeIdentifiant", caTexte}, {"Identifiant", caTexte}});
    if (t == u"EcheancierDocument")
        return c({{"TypeDoc", caTexte}, {"NumeroDoc", caTexte}, {"NLigne", caEntier}, {"MontantEcheance", caDecimal}, {"DateEcheance", caDate}});
    return c({{"Code", caTexte}, {"Nom", caTexte}});
}

struct Reprise {
    ConfigDeTest Config;
    QTemporaryDir Racine;
    QString Gestion = Racine.path() + QStringLiteral("/Velcor");
    QString Travail = Racine.path() + QStringLiteral("/travail");
    std::unique_ptr<BaseDeTest> Base;
    QString Ini;
    QString Cible; // the target's database
    QHash<QString, TxBaseMemoire> Bases; // by file name
    TxDeroulement Deroulement;

    explicit Reprise(ModeBase mode = ModeBase::Embarque)
        : Base(std::make_unique<BaseDeTest>(mode)), Ini(Config.ConfigProgramme()), Cible(Base->Chemin())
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
        o.Base = Cible;
        o.Appliquer = appliquer;
        return o;
    }

    TxParamsConnexion Params() const
    {
        TxParamsConnexion p = Base->Params();
        p.Chemin = Cible;
        return p;
    }
    // The process-wide connection on the target, to prepare it or to look.
    void Ouvrir() { Connexion().Ouvrir(Params()); }
    void Fermer()
    {
        if (Connexion().EstOuverte())
            Connexion().Fermer();
    }
    int64_t Compter(const QString& sql, const QVariantList& params = {})
    {
        return Connexion().ScalaireInt64(sql, params, 0);
    }
    void Ecrire(const QString& sql, const QVariantList& params = {})
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, params); });
    }

    // The target becomes a dossier created as a user creates one, in a data
    // root of this machine holding the model: its company row is named.
    void CreerDossier(const QString& nom)
    {
        const QString racine = Racine.path() + QStringLiteral("/donnees");
        QDir().mkpath(racine);
        QFile::copy(BaseDeTest::Modele(), Config.ModelePaquet());
        TxConnexion::EcrireReglageDans(Ini, QStringLiteral("Donnees"), QStringLiteral("Local"), racine);
        Cible = TxConnexion::CreerDossier(QStringLiteral("REPRIS"), nom).Chemin;
    }

    // What the shipped first step needs: the old VAT codes, which every
    // management database has, and the zero-rate code of the dossier; and
    // what the end checks ask of every customer: a tariff type and the
    // sales category of France.
    void PreparerParametres()
    {
        Bases[QStringLiteral("GestMra.mdb")]
            .AjouterTable(QStringLiteral("Tva"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Taux"), caDecimal}})
            .Ajouter({QStringLiteral("N"), 20.0});
        Ouvrir();
        // Laid as the schema's own rows are: in a batch, journalled by none.
        Connexion().DansTransaction([] {
            MarquerLotAudit();
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EXO', 'Exonéré', 0, TRUE) MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE) VALUES ('BASE', 'Base', 1) MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)"));
        });
        Fermer();
    }

    // The shipped steps without a routine made empty, so that a real run is allowed.
    void Completer()
    {
        for (TxEtape& e : Deroulement.Etapes)
            if (!e.Routine)
                e.Routine = [](TxContexte&) {};
    }
    // The step of the given title replaced, then the others completed.
    void Remplacer(const QString& titre, std::function<void(TxContexte&)> routine)
    {
        for (TxEtape& e : Deroulement.Etapes)
            if (e.Titre == titre)
                e.Routine = routine;
        Completer();
    }

    QString Journal() const { return Travail + QStringLiteral("/rapport_%1_20250315_140327.txt"); }

    // Every table a run looks for, empty, where the test gave none (but
    // those it names): the old bases read as the old product's whole ones.
    void CompleterBases(const QStringList& sauf = {})
    {
        for (const TxTableCherchee& t : TablesCherchees()) {
            if (sauf.contains(t.Table))
                continue;
            const QString base = t.Base == bcFinancier ? TxSource::Financier
                               : t.Base == bcBiblio && Bases.contains(QStringLiteral("Biblio.mdb")) ? QStringLiteral("Biblio.mdb")
                                                                                                    : QStringLiteral("GestMra.mdb");
            if (!Bases.contains(base))
                continue;
            TxBaseMemoire& b = Bases[base];
            if (!b.Table(t.Table))
                b.AjouterTable(t.Table, ColonnesCherchees(t.Table));
        }
    }
};

// Steps run one by one on a dossier created as a user creates one: the old
// bases are filled first, then Ouvrir copies them and opens the target, and
// each step runs in a transaction of its own (committed unless it fails).
struct EtapesReprise {
    Reprise R;
    TxRapport Rapport;
    std::unique_ptr<TxSource> Source;
    std::unique_ptr<TxContexte> Contexte;
    // The old financial folder, when the test gives one.
    QString Financier;

    explicit EtapesReprise(const QString& societe = QStringLiteral("Garage repris"))
    {
        R.CreerDossier(societe);
        R.Ouvrir();
    }
    ~EtapesReprise()
    {
        Contexte.reset();
        Source.reset();
    }

    TxBaseMemoire& Gestion() { return R.Bases[QStringLiteral("GestMra.mdb")]; }
    TxTableMemoire& Table(const QString& nom, const QVector<TxColonneAccess>& colonnes) { return Gestion().AjouterTable(nom, colonnes); }
    void Ecrire(const QString& sql, const QVariantList& params = {}) { R.Ecrire(sql, params); }
    int64_t Compter(const QString& sql, const QVariantList& params = {}) { return R.Compter(sql, params); }
    QString Texte(const QString& sql, const QVariantList& params = {})
    {
        return Connexion().ScalaireChaine(sql, params, QStringLiteral("<aucune ligne>"));
    }

    // The old bases as they are now, copied and listed; a new context.
    TxContexte& Ouvrir()
    {
        Contexte.reset();
        Source = std::make_unique<TxSource>(Rapport);
        Source->FabriqueBase = R.Deroulement.FabriqueBase;
        Source->Designer(R.Gestion, Financier, R.Travail);
        Source->Copier();
        Contexte = std::make_unique<TxContexte>(Rapport, *Source);
        return *Contexte;
    }
    void Lancer(const std::function<void(TxContexte&)>& etape)
    {
        if (!Contexte)
            Ouvrir();
        Connexion().DansTransaction([&] { etape(*Contexte); });
    }
    bool DansJournal(const QString& ligne) const { return Rapport.Journal().contains(ligne); }
    // What the steps made of an old table of the management base.
    QString Statut(const QString& table) const
    {
        for (const TxTableSource& t : Source->Tables())
            if (t.Table == table)
                return t.Statut;
        return QStringLiteral("<absente>");
    }
};

} // namespace zov::test

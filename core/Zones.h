#pragma once
// User-defined extra fields. Each field is a real column "ZS_" + its name of
// one of the placements' tables, added, widened, shortened and dropped by
// structure statements this unit generates, and described by one row of
// ZONES_SUPPLEMENTAIRES. The definitions are cached per opening of the
// connection; GenerationZones moves at each change so that lists rebuild
// their columns. Values are read, checked, normalised and written here too
// (ZonesValeurs.cpp):
// other units never name a "ZS_" column themselves.
//
// Every table and column name that goes into generated SQL is checked
// again right before it is formatted in (a placement's table, "ZS_" + a
// valid name), definitions read back from the database included; a stored
// definition that fails the check is left out of the lists and refused by
// the changes.
#include "core/ColonneListe.h"
#include "core/Connexion.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

namespace zov {

// Where fields can be added.
struct TxEmplacementZone {
    QString Code;
    QString Table;   // the table that receives the columns
    QString Cle;     // its key column
    QString Libelle; // translated
    bool Pro = false;
};

// One field's definition.
struct TxZone {
    int32_t Id = 0; // 0 or less: not stored yet
    QString Emplacement;
    QString TableCible;
    QString Nom;     // upper case, 1 to 20 of A-Z 0-9 _, a letter first
    QString Colonne; // "ZS_" + Nom
    QString Libelle;
    QString TypeZone; // "TEXTE", "NOMBRE", "DATE", "OUI_NON", "CHOIX"
    int32_t Longueur = 0;  // TEXTE: 1 to 255
    int32_t Decimales = 0; // NOMBRE: 0 to 6
    bool AvecMinimum = false;
    bool AvecMaximum = false;
    double Minimum = 0;
    double Maximum = 0;
    QString Majuscules; // "AUCUNE", "PREMIERE", "TOUTES"
    bool BlancSiZero = false;
    QString Choix; // CHOIX: one value per line
    bool Obligatoire = false;
    bool EnColonne = false;
    int32_t Ordre = 0;
    QString TypesPieces; // document kinds, comma-separated; empty: all
    DateHeure CreeLe;
    int32_t VersionLigne = 0;

    // Empty, then "TEXTE" of 60 characters, case kept.
    void Vider();
    bool EstNouvelle() const { return Id <= 0; }
    // The lines of Choix, trimmed, blank ones left out.
    QStringList ListeChoix() const;
    // The first fault of the choice list; empty when none.
    QString DefautChoix() const;
    bool SAppliqueA(const QString& typePiece) const;
    TxTypeColonne TypeColonne() const;
    QString DomaineSql() const;
    int32_t LargeurColonne() const;
};

// One value of one record, by field name (compared ignoring case).
struct TxValeurZone {
    QString Nom;
    QVariant Valeur;
};
using TxValeursZones = QVector<TxValeurZone>;

// Moves each time the definitions change (here or, through the database
// event, elsewhere).
int32_t GenerationZones();

class TxZones {
public:
    TxZones() = delete;

    static constexpr int32_t MaxParEmplacement() { return 50; }
    static constexpr int32_t LongueurNomMax = 20;
    static constexpr int32_t LongueurChoixMax = 120;

    // --- Definitions

    // The connection (none: the process-wide one) is open and its database
    // has ZONES_SUPPLEMENTAIRES; asked once per opening.
    static bool Disponible(TxConnexion* connexion = nullptr);
    static QVector<TxEmplacementZone> Emplacements();
    // Raises EZov "Emplacement de zone inconnu : « %s »." for another code.
    static TxEmplacementZone EmplacementDe(const QString& code);
    static QString LibelleEmplacement(const QString& code);
    static QString LibelleType(const QString& type);
    static QString LibelleMajuscules(const QString& regle);

    // Every sound definition, by ORDRE then NOM; empty without the table.
    static QVector<TxZone> Toutes();
    static void Invalider();
    // The fields of a placement ("CLIENT" and "FOURNISSEUR" include
    // "CLIENT_FOURNISSEUR"); document headers keep the fields that apply to
    // the kind.
    static QVector<TxZone> PourEmplacement(const QString& code, const QString& typePiece = {});
    static QVector<TxZone> PourEmplacementTypes(const QString& code, const QStringList& typesPieces);
    // The count the limit of 50 applies to.
    static int32_t NombrePour(const QString& code);
    // Raises EZov "Cette zone supplémentaire n'existe plus." without a row,
    // and the check's message for a row that fails it.
    static TxZone Lire(int32_t id);
    static TxZone Nouvelle(const QString& code);
    static bool NomValide(const QString& nom, QString& message);
    static bool NomPris(const QString& table, const QString& nom, int32_t id);
    static bool ColonneExiste(const QString& table, const QString& colonne);

    // Adds the column and stores the definition; returns its Id, the
    // definition then holding the stored row.
    static int32_t Creer(TxZone& zone);
    // Changes label, rules, length or decimals; never the kind, the name
    // or the placement.
    static void Modifier(TxZone& zone);
    // Drops the column and the definition.
    static void Supprimer(int32_t id);
    // No other attachment uses the database; the others of this process
    // count only when avecCeProgramme.
    static bool SeulSurLeDossier(int32_t& nombre, bool avecCeProgramme);
    static int32_t NbValeursPlusLongues(const TxZone& zone, int32_t n);

    // A structure statement in its own transaction; another workstation in
    // the way gives EZov "Les autres postes doivent fermer le dossier : ...".
    static void Ddl(const QString& instruction);
    // A data statement that leaves row versions and the per-row journal alone.
    static void EcrireSansTrace(const QString& instruction);
    // Writes the definition row under its row version.
    static void EcrireMeta(TxZone& zone);

    // --- Values

    static QVariant Valeur(const TxValeursZones& valeurs, const QString& nom);
    static void PoserValeur(TxValeursZones& valeurs, const QString& nom, const QVariant& valeur);
    // Null, invalid, or a text that trims to nothing.
    static bool ValeurVide(const QVariant& valeur);
    static QVariantList ValeursDesZones(const QVector<TxZone>& zones, const TxValeursZones& valeurs);

    static QString TexteValeur(const TxZone& zone, const QVariant& valeur);
    // What the user typed; false with the message when it is refused.
    static bool ValeurSaisie(const TxZone& zone, const QString& texte, QVariant& valeur, QString& message);
    // Typed by the kind: double, DateHeure without time, bool, QString; an
    // invalid QVariant for no value. A value that cannot be read as its kind
    // raises EZov with the message ValeurSaisie gives for it.
    static QVariant Normaliser(const TxZone& zone, const QVariant& valeur);
    static bool Controler(const TxZone& zone, const QVariant& valeur, QString& message);

    static QVariantList LireValeurs(const QString& code, qint64 id, const QVector<TxZone>& zones);
    // The values of every row whose column equals the id, by row key.
    static QHash<qint64, TxValeursZones> LireValeursDe(const QString& code, const QString& colonne, qint64 id,
                                                       const QVector<TxZone>& zones);
    // In the caller's transaction when there is one; the row's version is
    // left as it is.
    static void Ecrire(const QString& code, qint64 id, const QVector<TxZone>& zones, const QVariantList& valeurs);
    static TxValeursZones ValeursDeLArticle(qint64 idArticle, const QString& emplacementLigne);
    static QString EmplacementPiece(bool achat);
    static QString EmplacementLigne(bool achat);

    // --- Lists

    // The list's SELECT, which exposes the key under its own name, joined
    // to the placement's table for the fields' columns.
    static QString SqlAvecZones(const QString& code, const QString& select, const QStringList& typesPieces, bool jointureGauche);
    static QString ColonnesSql(const QString& code, const QString& alias, const QStringList& typesPieces);
    static QStringList Colonnes(const QString& code, const QStringList& typesPieces);
    static std::vector<std::unique_ptr<TxColonneListe>> ColonnesListe(const QString& code, const QString& groupe,
                                                                      const QStringList& typesPieces);
};

} // namespace zov

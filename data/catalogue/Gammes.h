#pragma once
// Variant ranges (sizes, colours...) and their lines, and the combinations
// of a ranged article with their barcodes: the sold, priced, stocked and
// counted unit of such an article is one line of its first range, with one
// line of its second range when it has two.
#include "core/Types.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxLigneGamme {
    int32_t Id = 0;
    int32_t IdGamme = 0;
    QString Code;
    QString Nom;
    QString CodeBarre;
    int32_t Ordre = 0; // position from 1

    void Vider() { *this = TxLigneGamme(); }
};

struct TxGamme {
    int32_t Id = 0;
    QString Code;
    QString Nom;
    QString CodeBarre;
    int32_t Ordre = 0;
    QVector<TxLigneGamme> Lignes;
    bool Existant = false;

    void Vider() { *this = TxGamme(); }
};

struct TxCombinaisonArticle {
    int32_t Id1 = 0;
    int32_t Id2 = 0; // 0 = none
    QString Code1;
    QString Code2;
    QString Libelle; // "name 1 / name 2", or name 1 alone
    QString CodeBarre;
};

class TxGammes {
public:
    TxGammes() = delete;

    static TxGamme Nouvelle();
    // Cleared for an id of 0 or less.
    static TxGamme Lire(int32_t id);
    static QVector<TxLigneGamme> Lignes(int32_t idGamme);
    static bool CodeExiste(const QString& code, int32_t idGamme);
    // Articles and families carrying the range as first or second range.
    static int32_t Usages(int32_t idGamme);
    // Rows of documents, prices, price exceptions, combination barcodes,
    // stock, movements and stock-taking that name the line.
    static int32_t UsagesLigne(int32_t idLigne);
    // Normalised and checked before any write; lines removed from the list
    // are deleted unless something names them (then nothing is saved).
    static int32_t Enregistrer(TxGamme& gamme);
    static void Supprimer(int32_t id);
    static QString LibelleCombinaison(int32_t idLigne1, int32_t idLigne2);
};

class TxCombinaisonsArticle {
public:
    TxCombinaisonsArticle() = delete;

    // Range-1-major; a second range without lines counts as none.
    static QVector<TxCombinaisonArticle> Possibles(int32_t idGamme1, int32_t idGamme2);
    static QVector<TxCombinaisonArticle> Lire(int32_t idArticle);
    // Replaces the article's stored barcodes; blank ones are not stored.
    static void Enregistrer(int32_t idArticle, const QVector<TxCombinaisonArticle>& combinaisons);
    static bool ParCodeBarre(const QString& codeBarre, int32_t& idArticle, int32_t& idLigne1, int32_t& idLigne2);
    static int32_t Usages(int32_t idArticle);
    // A GTIN base (8 to 14 digits) gets position added to its body and a
    // fresh check digit; any other base gets "-" and the line codes.
    static QString CodeBarreCombinaison(const QString& base, const QString& code1, const QString& code2, int32_t position);
};

} // namespace zov

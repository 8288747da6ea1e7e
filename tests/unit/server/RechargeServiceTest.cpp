/*
 * Exercises the recharge flow from order to grant: Create makes an order, Submit or Recover
 * presents a signed store token for it, and the service records at most one grant per purchase.
 * The fixture supplies a temporary database with two users, a small catalog and helpers that build
 * tokens and request bodies. The tests follow the status in the answers, where "paid" appears once
 * and "granted" on repeats, and compare it with the number of rows in the grant table.
 */
#include "server/RechargeService.h"

#include "server/devtokens/SandboxPurchaseToken.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <thread>

namespace kelvado::server {
namespace {

using devtokens::PurchaseState;
using nlohmann::json;

constexpr std::int64_t kNow = 1'700'000'000;
// Signs the test tokens and is also set in the service's configuration; with two different keys no
// token here would be accepted.
constexpr const char* kStoreKey = "sandbox-store-key";

class RechargeServiceTest : public ::testing::Test {
protected:
    RechargeServiceTest()
        : _database((_temp.Path() / "db.sqlite").string()), _service(Config(), _database, Catalog()) {
        auto c = _database.Acquire();
        c->Exec("INSERT INTO users (user_id, provider, subject, created_at, last_sign_in_at) VALUES"
                " ('u_a', 'p', 'a', 0, 0), ('u_b', 'p', 'b', 0, 0)");
    }

    // Built on the first call and shared by the tests of this fixture. It is returned as const so
    // that one test cannot change what the next one sees.
    static const ServerConfig& Config() {
        static ServerConfig config = [] {
            ServerConfig c;
            c.sandboxStoreKey = kStoreKey;
            return c;
        }();
        return config;
    }

    // The two products cover separate cases: coins_small has only a first-purchase bonus, so a
    // second purchase gives an empty reward, while bundle has only a regular reward of 3 undos.
    static const ProductCatalog& Catalog() {
        static ProductCatalog catalog = [] {
            ProductCatalog c;
            Product coins;
            coins.productId = "coins_small";
            coins.firstPurchaseBonus = ParseRewardText("coin=100").value();
            Product bundle;
            bundle.productId = "bundle";
            bundle.reward = ParseRewardText("undo=3").value();
            c.products = {coins, bundle};
            return c;
        }();
        return catalog;
    }

    std::string CreateOrder(const std::string& user, const std::string& product = "coins_small") {
        auto answer = _service.Create(user, {{"product_id", product}}, kNow);
        // EXPECT is used because ASSERT can only return from a function without a result.
        EXPECT_EQ(answer.code, 0) << answer.message;
        return answer.data.value("order_no", "");
    }

    // The order number is signed into the token; an empty one makes a purchase that names no
    // order. The defaults describe a completed purchase of coins_small.
    static std::string Token(const std::string& orderNo, const std::string& storeOrder,
                             PurchaseState state = PurchaseState::Purchased, const std::string& product = "coins_small") {
        return devtokens::CreateSandboxPurchaseToken({product, storeOrder, state, orderNo, kNow}, kStoreKey);
    }

    // Product and store order are repeated outside the token, which lets a test make the request
    // disagree with what was signed.
    static json SubmitBody(const std::string& orderNo, const std::string& token, const std::string& storeOrder,
                           const std::string& product = "coins_small") {
        return {{"order_no", orderNo}, {"product_id", product}, {"purchase_token", token}, {"order_id", storeOrder}};
    }

    // Counts the grants of all users. COUNT(*) yields exactly one row, so a single Step is enough,
    // and the statement is declared after the connection so that it is destroyed first.
    int GrantCount() {
        auto c = _database.Acquire();
        Statement count(*c, "SELECT COUNT(*) FROM recharge_grants");
        count.Step();
        return int(count.ColumnInt(0));
    }

    // The directory comes first because the database file lives in it, and the service last
    // because it is built on the database.
    testing::TempDirectory _temp;
    Database _database;
    RechargeService _service;
};

TEST_F(RechargeServiceTest, GrantsOncePerPurchaseAndAnswersPaidOnlyThatOnce) {
    const std::string order = CreateOrder("u_a");
    EXPECT_TRUE(order.starts_with("ko_"));
    const std::string token = Token(order, "GPA.1");

    auto paid = _service.Submit("u_a", SubmitBody(order, token, "GPA.1"), kNow);
    ASSERT_EQ(paid.code, 0) << paid.message;
    EXPECT_EQ(paid.data["status"], "paid");
    EXPECT_TRUE(paid.data["verified"].get<bool>());
    EXPECT_TRUE(paid.data["is_first_purchase"].get<bool>());
    EXPECT_EQ(paid.data["reward"], json::parse(R"({"rewards":{"coin":100}})"));

    // Every repetition reports the grant without a second "paid" the game would grant again.
    auto again = _service.Submit("u_a", SubmitBody(order, token, "GPA.1"), kNow);
    EXPECT_EQ(again.data["status"], "granted");
    EXPECT_EQ(again.data["reward"], json::object());
    // Recover is given no order number here, yet it must arrive at the order that the token
    // already settled.
    auto recovered = _service.Recover("u_a", {{"product_id", "coins_small"}, {"purchase_token", token}}, kNow);
    EXPECT_EQ(recovered.data["status"], "granted");
    EXPECT_EQ(recovered.data["order_no"], order);
    auto query = _service.Query("u_a", order);
    EXPECT_EQ(query.data["status"], "granted");
    EXPECT_EQ(query.data["grant_status"], "granted");
    EXPECT_EQ(GrantCount(), 1);

    // The next purchase of the product gets no first-purchase bonus.
    const std::string second = CreateOrder("u_a");
    auto paidAgain = _service.Submit("u_a", SubmitBody(second, Token(second, "GPA.2"), "GPA.2"), kNow);
    EXPECT_EQ(paidAgain.data["status"], "paid");
    EXPECT_FALSE(paidAgain.data["is_first_purchase"].get<bool>());
    EXPECT_EQ(paidAgain.data["reward"], json::object());
    // The second grant is recorded although its reward is empty, so the row count follows
    // purchases and not rewards.
    EXPECT_EQ(GrantCount(), 2);
}

TEST_F(RechargeServiceTest, PendingPurchaseIsGrantedOnlyOnceConfirmed) {
    const std::string order = CreateOrder("u_a", "bundle");
    const std::string pending = Token(order, "GPA.9", PurchaseState::Pending, "bundle");
    // Sending the pending token twice shows that a repeat neither changes the status nor creates a
    // grant.
    for (int i = 0; i < 2; ++i) {
        auto answer = _service.Submit("u_a", SubmitBody(order, pending, "GPA.9", "bundle"), kNow);
        EXPECT_EQ(answer.data["status"], "pending");
    }
    EXPECT_EQ(_service.Query("u_a", order).data["status"], "pending");
    EXPECT_EQ(GrantCount(), 0);

    // The store order is still GPA.9, but the new token says Purchased, and that moves the same
    // order from pending to paid.
    auto paid = _service.Submit("u_a", SubmitBody(order, Token(order, "GPA.9", PurchaseState::Purchased, "bundle"), "GPA.9", "bundle"), kNow);
    EXPECT_EQ(paid.data["status"], "paid");
    EXPECT_EQ(paid.data["reward"], json::parse(R"({"rewards":{"undo":3}})"));
    // A pending token that arrives late must not take a granted order back to pending.
    EXPECT_EQ(_service.Submit("u_a", SubmitBody(order, pending, "GPA.9", "bundle"), kNow).data["status"], "granted");
    EXPECT_EQ(GrantCount(), 1);
}

TEST_F(RechargeServiceTest, MismatchedOrForgedPurchasesGrantNothing) {
    const std::string order = CreateOrder("u_a");
    const std::string otherUsersOrder = CreateOrder("u_b");
    const std::string bundleOrder = CreateOrder("u_a", "bundle");
    const std::string token = Token(order, "GPA.1");
    std::string forged = token;
    // Picks a letter that differs from the present last one, so the forged token is never equal to
    // the real one.
    forged.back() = forged.back() == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        json body;
        int code;
    };
    // Another user's order and an unknown order both answer OrderNotFound, even with a correctly
    // signed token, so the caller cannot tell them apart. A mismatch is reported when the request,
    // the token and the order disagree about product, order or store order.
    const std::vector<Case> cases = {
        {"forged token", SubmitBody(order, forged, "GPA.1"), ErrorCode::InvalidPurchaseToken},
        {"identity token", SubmitBody(order, "a.b.c", "GPA.1"), ErrorCode::InvalidPurchaseToken},
        {"other product in request", SubmitBody(order, token, "GPA.1", "bundle"), ErrorCode::PurchaseMismatch},
        {"other store order", SubmitBody(order, token, "GPA.2"), ErrorCode::PurchaseMismatch},
        {"token for another order", SubmitBody(bundleOrder, token, "GPA.1"), ErrorCode::PurchaseMismatch},
        {"order of another user", SubmitBody(otherUsersOrder, Token(otherUsersOrder, "GPA.3"), "GPA.3"),
         ErrorCode::OrderNotFound},
        {"order for another product", SubmitBody(bundleOrder, Token(bundleOrder, "GPA.4"), "GPA.4"),
         ErrorCode::PurchaseMismatch},
        {"unknown order", SubmitBody("ko_nope", Token("ko_nope", "GPA.5"), "GPA.5"), ErrorCode::OrderNotFound},
        {"missing token", {{"order_no", order}, {"product_id", "coins_small"}}, ErrorCode::InvalidRequest},
        {"token of wrong type", {{"order_no", order}, {"product_id", "coins_small"}, {"purchase_token", 5}},
         ErrorCode::InvalidRequest},
    };
    // The cases share one database and run in sequence. None may settle or block the first order,
    // because it is paid successfully after the loop.
    for (const auto& c : cases) {
        auto answer = _service.Submit("u_a", c.body, kNow);
        EXPECT_EQ(answer.code, c.code) << c.name << ": " << answer.message;
        // Business errors travel in the code of the answer while the HTTP status stays 200.
        EXPECT_EQ(answer.httpStatus, 200) << c.name;
    }
    EXPECT_EQ(GrantCount(), 0);

    // A second, different purchase cannot take an order that is already fulfilled.
    ASSERT_EQ(_service.Submit("u_a", SubmitBody(order, token, "GPA.1"), kNow).data["status"], "paid");
    // This token is valid and names the right order, but GPA.6 is a new purchase. Resending GPA.1
    // would answer "granted" instead of an error.
    EXPECT_EQ(_service.Submit("u_a", SubmitBody(order, Token(order, "GPA.6"), "GPA.6"), kNow).code,
              ErrorCode::OrderAlreadyFulfilled);
    EXPECT_EQ(_service.Create("u_a", {{"product_id", "gems"}}, kNow).code, ErrorCode::UnknownProduct);
    // A user cannot query the order of another user.
    EXPECT_EQ(_service.Query("u_b", order).code, ErrorCode::OrderNotFound);
    EXPECT_EQ(GrantCount(), 1);
}

TEST_F(RechargeServiceTest, PurchaseWithoutAccountIdMaySettleTheUsersOrder) {
    const std::string order = CreateOrder("u_a");
    const std::string token = Token("", "GPA.31");
    // The wrong user tries first. The refusal must not tie the purchase to u_b, or the rightful
    // submit on the next line would fail.
    EXPECT_EQ(_service.Submit("u_b", SubmitBody(order, token, "GPA.31"), kNow).code, ErrorCode::OrderNotFound);
    EXPECT_EQ(_service.Submit("u_a", SubmitBody(order, token, "GPA.31"), kNow).data["status"], "paid");
    // The same purchase cannot settle a second order as well.
    const std::string another = CreateOrder("u_a");
    EXPECT_EQ(_service.Submit("u_a", SubmitBody(another, token, "GPA.31"), kNow).code, ErrorCode::OrderAlreadyFulfilled);
    EXPECT_EQ(GrantCount(), 1);
}

TEST_F(RechargeServiceTest, RecoverWithoutOrderNumberMakesOneRecoveryOrder) {
    // Neither the token nor the request names an order, so Recover has to create one.
    const std::string pending = Token("", "GPA.77", PurchaseState::Pending);
    auto first = _service.Recover("u_a", {{"product_id", "coins_small"}, {"purchase_token", pending}}, kNow);
    EXPECT_EQ(first.data["status"], "pending");
    EXPECT_TRUE(first.data["recovery_mode"].get<bool>());
    const std::string order = first.data["order_no"];
    EXPECT_FALSE(order.empty());

    // The token text differs from the pending one because the state changed, while the store order
    // is the same. The service must find the recovery order again and not create a second one.
    const std::string purchased = Token("", "GPA.77");
    auto paid = _service.Recover("u_a", {{"product_id", "coins_small"}, {"purchase_token", purchased}}, kNow);
    EXPECT_EQ(paid.data["status"], "paid");
    EXPECT_EQ(paid.data["order_no"], order);
    auto again = _service.Recover("u_a", {{"product_id", "coins_small"}, {"purchase_token", purchased}}, kNow);
    EXPECT_EQ(again.data["status"], "granted");
    EXPECT_EQ(again.data["order_no"], order);
    EXPECT_EQ(GrantCount(), 1);
}

// Eight threads present the same purchase at once, four through Submit and four through Recover,
// so the single grant has to hold across both entry points.
TEST_F(RechargeServiceTest, ConcurrentSubmitsAndRecoversOfOneTokenGrantOnce) {
    const std::string order = CreateOrder("u_a");
    const std::string token = Token(order, "GPA.1");
    std::atomic<int> paid{0}, granted{0}, other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // The loop variable is captured by value because it changes while threads start.
        // Everything else is shared by reference and must outlive the threads.
        threads.emplace_back([&, i] {
            auto answer = i % 2 == 0 ? _service.Submit("u_a", SubmitBody(order, token, "GPA.1"), kNow)
                                     : _service.Recover("u_a", {{"product_id", "coins_small"}, {"purchase_token", token}},
                                                        kNow);
            // Reading a member from data that is not an object would throw, and an exception
            // leaving a thread ends the whole process. Such answers get an empty status and count
            // as other.
            const std::string status = answer.data.is_object() ? answer.data.value("status", "") : "";
            (status == "paid" ? paid : status == "granted" ? granted : other)++;
        });
    }
    // All threads must finish before the counters are compared and before the captured locals go
    // away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(paid, 1);
    // One caller wins and the other 8 - 1 = 7 see the finished grant, with no errors for losing
    // the race.
    EXPECT_EQ(granted, 7);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(GrantCount(), 1);
}

}  // namespace
}  // namespace kelvado::server

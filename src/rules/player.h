#pragma once

#include <string>

// One game in progress: the level being played (from 1), the score and the lives
// left, and a name. Lives never drop below 0.
class Player {
public:
    // Empty name, level 1, score 0, the given number of lives.
    explicit Player(int lives);
    Player& operator=(const Player&) = delete;

    // Adds amount to the score, unchecked.
    void incScore(int amount);
    int getScore() const { return score; }
    void incLevel();
    int getLevel() const { return level; }
    // Adds amount (may be negative) to the lives; a result below 0 becomes 0.
    void incLives(int amount);
    int getLives() const { return lives; }
    // The name itself, not a copy.
    const std::string& getName() const { return name; }
    // Keeps a copy of newName. The name typed at the end goes to the table instead, so
    // the game never calls it; kept as part of the class's published interface.
    void setName(const std::string& newName);

private:
    std::string name;
    int level;
    int score;
    int lives;
};
